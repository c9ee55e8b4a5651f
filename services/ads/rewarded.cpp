/*
 * Shows the rewarded video and pays out its pending reward. Show raises the before-show event and
 * displays a loaded unit; the reward notification, subscribed in the constructor, then calls
 * PayReward on the main thread. The show events live in the layer's state, so they can be reached
 * before an instance exists.
 */
#include "services/ads/rewarded.h"

#include "services/ads/mediation_events.h"
#include "services/core/kestrune_logger.h"
#include "services/core/service_layer.h"

namespace Ostrevan {

namespace {

struct ShowEvents {
    HandlerList<> beforeShow;
    HandlerList<> afterShow;
};

}  // namespace

HandlerList<>& Rewarded::OnBeforeShow() { return ServiceLayerState::Get<ShowEvents>().beforeShow; }

HandlerList<>& Rewarded::OnAfterShow() { return ServiceLayerState::Get<ShowEvents>().afterShow; }

Rewarded::Rewarded() : FullscreenAdType(kFormat, OnAfterShow()) {
    KestruneLogger::Info("Createing Rewarded Ad");
    Keep(MediationEvents::RewardReceived().Subscribe(
        [this](const std::string&, const AdReward&, const AdInfo&) { PayReward(); }));
    FirstLoad(kFormat, "Loading APS Rewarded Ad", WhileAlive([this] { LoadRewardedAd(); }));
}

void Rewarded::PayReward() {
    // Taken before the call, so that a reward that asks for another video
    // cannot be paid twice by a repeated notification.
    auto reward = std::exchange(_onRewarded, nullptr);
    // With no reward pending, as after an earlier payout, the notification has no effect.
    if (reward) reward();
}

bool Rewarded::Show() {
    // When not ready, no before-show event is raised: a load is requested and the caller gets
    // false.
    if (!IsReady()) {
        KestruneLogger::Info("Rewarded ad is not loaded yet");
        LoadRewardedAd();
        return false;
    }
    OnBeforeShow().Invoke();
    KestruneLogger::Info("Show Rewarded");
    ShowUnit();
    return true;
}

void Rewarded::Dispose() {
    KestruneLogger::Info("Disposing Rewarded Ad");
    Unsubscribe();
}

}  // namespace Ostrevan
