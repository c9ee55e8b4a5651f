#pragma once

#include <functional>

#include "services/ads/ad_type_base.h"
#include "services/core/handler_list.h"

namespace Ostrevan {

// The rewarded video: pays the pending reward when the network reports it
// earned, at most once per request.
class Rewarded final : public FullscreenAdType {
public:
    static constexpr AdFormat kFormat = AdFormat::Rewarded;

    static HandlerList<>& OnBeforeShow();
    // Raised when the video closes and also when it fails to display.
    static HandlerList<>& OnAfterShow();

    Rewarded();

    bool Show() override;
    void Dispose() override;

    // Replaces any earlier pending reward.
    void SetReward(std::function<void()> reward) { _onRewarded = std::move(reward); }
    bool HasPendingReward() const { return static_cast<bool>(_onRewarded); }
    void LoadRewardedAd() { LoadUnit(); }

protected:
    void Load() override { LoadRewardedAd(); }

private:
    void PayReward();

    std::function<void()> _onRewarded;
};

}  // namespace Ostrevan
