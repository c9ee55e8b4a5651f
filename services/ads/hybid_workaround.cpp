/*
 * Hands one skip offset to two static setters of a mediated network through the platform runtime,
 * turning exceptions into log lines.
 */
#include "services/ads/hybid_workaround.h"

#include <exception>
#include <string>

#include <fmt/format.h>

#include "engine/core/log.h"

namespace Ostrevan {

void HyBidWorkaround::SetOffset(PlatformRuntime* runtime) {
    if (runtime == nullptr) return;
    try {
        // The handles go at the end of this block, before anything is logged.
        {
            const auto network = runtime->OpenClass(std::string(kNetworkClass));
            // The setters receive a Java Integer object, so the number is boxed once and passed to
            // both.
            const auto offset = runtime->NewObject(std::string(kIntegerClass), INTERSTITIAL_SKIP_OFFSET);
            network->CallStatic(std::string(kHtmlSkipOffsetMethod), *offset);
            network->CallStatic(std::string(kVideoSkipOffsetMethod), *offset);
        }
        engine::Log::Info(fmt::format("[FIX] Setting HyBid skip offset set to {0}s", INTERSTITIAL_SKIP_OFFSET));
    } catch (const std::exception& error) {
        engine::Log::Error(error.what());
    }
}

}  // namespace Ostrevan
