#pragma once

#include <string_view>

#include "services/outside/platform_runtime.h"

namespace Ostrevan {

// A start-up fix for one network mediated by the ad mediation service: its
// HTML and video interstitials become skippable after INTERSTITIAL_SKIP_OFFSET
// seconds. Run once per game, before the first scene, with the platform's
// runtime (nothing without one).
class HyBidWorkaround {
public:
    static constexpr int INTERSTITIAL_SKIP_OFFSET = 5;
    static constexpr std::string_view kNetworkClass = "net.pubnative.lite.sdk.HyBid";
    static constexpr std::string_view kIntegerClass = "java.lang.Integer";
    static constexpr std::string_view kHtmlSkipOffsetMethod = "setHtmlInterstitialSkipOffset";
    static constexpr std::string_view kVideoSkipOffsetMethod = "setVideoInterstitialSkipOffset";

    // Writes its outcome to the engine log, not the layer's logger: it runs
    // before the layer exists. A failure is logged and changes nothing else.
    static void SetOffset(PlatformRuntime* runtime);
};

}  // namespace Ostrevan
