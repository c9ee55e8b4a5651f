/*
 * HyBidWorkaround passes a skip offset to an ad network through the platform runtime, here a
 * sandbox one from which single classes can be removed. Each case uses a new runtime and expects
 * one log line, for success or for the class that is missing, and no handle left behind.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "sandbox/platform/sandbox_runtime.h"
#include "services/ads/hybid_workaround.h"

namespace Ostrevan {
namespace {

TEST(StartupFix, TheSkipOffsetReachesTheNetworkOrItsFailureIsLoggedAlone) {
    struct Case {
        const char* missingClass;  // none: every class is there
        std::optional<int> offset;
        engine::LogLine line;
    };
    const std::vector<Case> cases{
        {nullptr, 5, {engine::Severity::Info, "[FIX] Setting HyBid skip offset set to 5s"}},
        {sandbox::SandboxPlatformRuntime::kNetworkClass, std::nullopt,
         {engine::Severity::Error, "No class net.pubnative.lite.sdk.HyBid in the platform runtime"}},
        {sandbox::SandboxPlatformRuntime::kIntegerClass, std::nullopt,
         {engine::Severity::Error, "No class java.lang.Integer in the platform runtime"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.text);
        sandbox::SandboxPlatformRuntime runtime;
        if (c.missingClass != nullptr) runtime.RemoveClass(c.missingClass);
        engine::Log::ClearCapture();
        HyBidWorkaround::SetOffset(&runtime);
        // Both offsets are compared with the same value: 5 on success, unset on failure. Even when
        // only the integer class is missing and the network's is there, neither may be set.
        EXPECT_EQ(runtime.HtmlSkipOffset(), c.offset);
        EXPECT_EQ(runtime.VideoSkipOffset(), c.offset);
        const auto lines = engine::Log::Since(0);
        // Exactly one line, so a failure is not followed by the success message.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].severity, c.line.severity);
        EXPECT_EQ(lines[0].text, c.line.text);
        // Whatever happened, the runtime holds nothing of the fix afterwards.
        EXPECT_EQ(runtime.LiveHandles(), 0);
    }

    // Without a platform runtime there is nothing to fix and nothing to say.
    engine::Log::ClearCapture();
    HyBidWorkaround::SetOffset(nullptr);
    EXPECT_TRUE(engine::Log::Since(0).empty());
}

}  // namespace
}  // namespace Ostrevan
