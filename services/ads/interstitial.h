#pragma once

#include "services/ads/ad_type_base.h"
#include "services/core/handler_list.h"

namespace Ostrevan {

// The interstitial: shown between stages at most once per interval, one ad
// always kept loaded.
class Interstitial final : public FullscreenAdType {
public:
    static constexpr AdFormat kFormat = AdFormat::Interstitial;

    // Shared by every instance, so the game can subscribe before one exists.
    static HandlerList<>& OnBeforeShow();
    // Raised when the ad closes and also when it fails to display.
    static HandlerList<>& OnAfterShow();

    Interstitial();

    bool Show() override;
    void Dispose() override;

    // Ready and the interval since the last one has passed.
    bool IsOnInterval();
    float GetTimeUntilNextInterstitial() const;
    void LoadInterstitialAd();

protected:
    void Load() override { LoadInterstitialAd(); }

private:
    void ResetTimer() { _lastInterstitialTimestamp = static_cast<float>(Now()); }
    static double Now();

    float _lastInterstitialTimestamp = 0.0f;
};

}  // namespace Ostrevan
