#pragma once

#include "services/ads/ad_type_base.h"
#include "services/core/handler_list.h"

namespace Ostrevan {

// The interstitial: shown between stages at most once per interval, one ad
// always kept loaded.
class Interstitial final : public FullscreenAdType {
public:
    // Shared by every instance, so the game can subscribe before one exists.
    static HandlerList<>& OnBeforeShow();
    // Raised when the ad closes and also when it fails to display.
    static HandlerList<>& OnAfterShow();

    Interstitial();
    ~Interstitial() override;

    bool IsReady() override;
    bool Show() override;
    void Dispose() override;

    // Ready and the interval since the last one has passed.
    bool IsOnInterval();
    float GetTimeUntilNextInterstitial() const;
    void LoadInterstitialAd();

protected:
    void Load() override { LoadInterstitialAd(); }

private:
    void LoadWithBid();
    void Unsubscribe();
    void ResetTimer() { _lastInterstitialTimestamp = static_cast<float>(Now()); }
    static double Now();

    float _lastInterstitialTimestamp = 0.0f;
    HandlerList<>::Token _loaded = 0, _loadFailed = 0, _displayFailed = 0, _hidden = 0, _hiddenTimer = 0,
                         _rewardedHidden = 0, _rewardedReward = 0;
};

}  // namespace Ostrevan
