#pragma once

#include <functional>

#include "services/ads/ad_type_base.h"
#include "services/core/handler_list.h"

namespace Ostrevan {

// The rewarded video: pays the pending reward when the network reports it
// earned, at most once per request.
class Rewarded final : public FullscreenAdType {
public:
    static HandlerList<>& OnBeforeShow();
    // Raised when the video closes and also when it fails to display.
    static HandlerList<>& OnAfterShow();

    Rewarded();
    ~Rewarded() override;

    bool IsReady() override;
    bool Show() override;
    void Dispose() override;

    // Replaces any earlier pending reward.
    void SetReward(std::function<void()> reward) { _onRewarded = std::move(reward); }
    bool HasPendingReward() const { return static_cast<bool>(_onRewarded); }
    void LoadRewardedAd();

protected:
    void Load() override { LoadRewardedAd(); }

private:
    void Unsubscribe();
    void PayReward();

    std::function<void()> _onRewarded;
    HandlerList<>::Token _loaded = 0, _loadFailed = 0, _displayFailed = 0, _displayed = 0, _hidden = 0, _reward = 0;
};

}  // namespace Ostrevan
