#include "services/ads/rewarded.h"

#include "services/ads/ad_settings.h"
#include "services/ads/header_bid.h"
#include "services/ads/mediation_events.h"
#include "services/core/kestrune_logger.h"
#include "services/core/service_layer.h"
#include "services/outside/ad_mediation.h"

namespace Ostrevan {

namespace {

struct ShowEvents {
    HandlerList<> beforeShow;
    HandlerList<> afterShow;
};

}  // namespace

HandlerList<>& Rewarded::OnBeforeShow() { return ServiceLayerState::Get<ShowEvents>().beforeShow; }

HandlerList<>& Rewarded::OnAfterShow() { return ServiceLayerState::Get<ShowEvents>().afterShow; }

Rewarded::Rewarded() {
    KestruneLogger::Info("Createing Rewarded Ad");
    auto& events = MediationEvents::For(AdFormat::Rewarded);
    _loaded = events.loaded.Add([this](const std::string&, const AdInfo&) { OnLoadSucceeded(); });
    _loadFailed = events.loadFailed.Add([this](const std::string&, const AdError&) { OnLoadFailed(); });
    _displayFailed = events.displayFailed.Add([this](const std::string&, const AdError&, const AdInfo&) {
        OnAfterShow().Invoke();
        LoadRewardedAd();
    });
    _displayed = events.displayed.Add([](const std::string&, const AdInfo&) {});
    _hidden = events.hidden.Add([this](const std::string&, const AdInfo&) {
        OnAfterShow().Invoke();
        LoadRewardedAd();
    });
    _reward = MediationEvents::RewardReceived().Add(
        [this](const std::string&, const AdReward&, const AdInfo&) { PayReward(); });
    if (Settings().HasAPSKey(AdType::Rewarded)) {
        KestruneLogger::Info("Loading APS Rewarded Ad");
        RequestBidThenLoad(HeaderBidding::Kind::Video, 320, 480, Settings().apsRewardedSlotId(), AdFormat::Rewarded,
                           Settings().rewardedAdUnitId(), WhileAlive([this] { LoadRewardedAd(); }));
    } else {
        LoadRewardedAd();
    }
}

Rewarded::~Rewarded() { Unsubscribe(); }

void Rewarded::PayReward() {
    // Taken before the call, so that a reward that asks for another video
    // cannot be paid twice by a repeated notification.
    auto reward = std::exchange(_onRewarded, nullptr);
    if (reward) reward();
}

bool Rewarded::IsReady() {
    AdMediation* mediation = Mediation();
    return mediation && mediation->IsReady(AdFormat::Rewarded, Settings().rewardedAdUnitId());
}

void Rewarded::LoadRewardedAd() {
    if (IsReady()) return;
    if (AdMediation* mediation = Mediation()) mediation->Load(AdFormat::Rewarded, Settings().rewardedAdUnitId());
}

bool Rewarded::Show() {
    if (!IsReady()) {
        KestruneLogger::Info("Rewarded ad is not loaded yet");
        LoadRewardedAd();
        return false;
    }
    OnBeforeShow().Invoke();
    KestruneLogger::Info("Show Rewarded");
    Mediation()->Show(AdFormat::Rewarded, Settings().rewardedAdUnitId());
    return true;
}

void Rewarded::Dispose() {
    KestruneLogger::Info("Disposing Rewarded Ad");
    Unsubscribe();
}

void Rewarded::Unsubscribe() {
    auto& events = MediationEvents::For(AdFormat::Rewarded);
    events.loaded.Remove(_loaded);
    events.loadFailed.Remove(_loadFailed);
    events.displayFailed.Remove(_displayFailed);
    events.displayed.Remove(_displayed);
    events.hidden.Remove(_hidden);
    MediationEvents::RewardReceived().Remove(_reward);
}

}  // namespace Ostrevan
