#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

TEST(Log, CaptureKeepsTheNewestLinesAndIndicesKeepCounting) {
    Log::SetStderrEcho(false);
    const std::size_t start = Log::Count();
    for (int i = 0; i < 20005; ++i) Log::Info("line " + std::to_string(i));
    Log::SetStderrEcho(true);

    EXPECT_EQ(Log::Count(), start + 20005);
    EXPECT_TRUE(Log::Since(start).size() <= 20000u);
    const auto tail = Log::Since(start + 20003);
    ASSERT_EQ(tail.size(), 2u);
    EXPECT_EQ(tail[0].text, "line 20003");
    EXPECT_EQ(tail[1].severity, Severity::Info);
    EXPECT_TRUE(Log::Since(Log::Count()).empty());

    Log::ClearCapture();
    EXPECT_EQ(Log::Count(), start + 20005);
    Log::Warning("after");
    const auto after = Log::Since(start + 20005);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].text, "after");
}

}  // namespace
}  // namespace engine
