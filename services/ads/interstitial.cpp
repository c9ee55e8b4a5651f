#include "services/ads/interstitial.h"

#include <fmt/format.h>

#include "services/ads/ad_settings.h"
#include "services/ads/ads_manager.h"
#include "services/ads/header_bid.h"
#include "services/ads/mediation_events.h"
#include "services/core/kestrune_logger.h"
#include "services/core/real_time.h"
#include "services/core/service_layer.h"
#include "services/outside/ad_mediation.h"

namespace Ostrevan {

namespace {

struct ShowEvents {
    HandlerList<> beforeShow;
    HandlerList<> afterShow;
};

}  // namespace

HandlerList<>& Interstitial::OnBeforeShow() { return ServiceLayerState::Get<ShowEvents>().beforeShow; }

HandlerList<>& Interstitial::OnAfterShow() { return ServiceLayerState::Get<ShowEvents>().afterShow; }

double Interstitial::Now() { return RealTimeNow(); }

Interstitial::Interstitial() {
    KestruneLogger::Info("Createing Interstitial Ad");
    auto& events = MediationEvents::For(AdFormat::Interstitial);
    _loaded = events.loaded.Add([this](const std::string&, const AdInfo&) { OnLoadSucceeded(); });
    _loadFailed = events.loadFailed.Add([this](const std::string&, const AdError&) { OnLoadFailed(); });
    _displayFailed = events.displayFailed.Add([this](const std::string&, const AdError&, const AdInfo&) {
        OnAfterShow().Invoke();
        LoadInterstitialAd();
    });
    _hidden = events.hidden.Add([this](const std::string&, const AdInfo&) {
        OnAfterShow().Invoke();
        LoadInterstitialAd();
    });
    // After the after-show handlers, so that they still see the previous timestamp.
    _hiddenTimer = events.hidden.Add([this](const std::string&, const AdInfo&) { ResetTimer(); });
    if (Settings().resetTimerOnRewarded) {
        auto& rewarded = MediationEvents::For(AdFormat::Rewarded);
        _rewardedHidden = rewarded.hidden.Add([this](const std::string&, const AdInfo&) { ResetTimer(); });
        _rewardedReward = MediationEvents::RewardReceived().Add(
            [this](const std::string&, const AdReward&, const AdInfo&) { ResetTimer(); });
    }
    if (Settings().HasAPSKey(AdType::Interstitial)) {
        LoadWithBid();
    } else {
        LoadInterstitialAd();
    }
}

Interstitial::~Interstitial() { Unsubscribe(); }

void Interstitial::LoadWithBid() {
    KestruneLogger::Info("Loading APS Interstitial");
    RequestBidThenLoad(HeaderBidding::Kind::Video, 320, 480, Settings().apsInterstitialSlotId(),
                       AdFormat::Interstitial, Settings().interstitialAdUnitId(),
                       WhileAlive([this] { LoadInterstitialAd(); }));
}

bool Interstitial::IsReady() {
    AdMediation* mediation = Mediation();
    return mediation && mediation->IsReady(AdFormat::Interstitial, Settings().interstitialAdUnitId());
}

void Interstitial::LoadInterstitialAd() {
    if (!AdsManager::IsAdTypeActive(AdType::Interstitial) || IsReady()) return;
    if (AdMediation* mediation = Mediation()) mediation->Load(AdFormat::Interstitial, Settings().interstitialAdUnitId());
}

bool Interstitial::Show() {
    if (!IsReady()) {
        KestruneLogger::Info("Interstitial ad is not loaded yet");
        LoadInterstitialAd();
        return false;
    }
    const double remaining = _lastInterstitialTimestamp + Settings().interstitialInterval - Now();
    if (remaining <= 0.0) {
        OnBeforeShow().Invoke();
        KestruneLogger::Info("Show Interstitial");
        Mediation()->Show(AdFormat::Interstitial, Settings().interstitialAdUnitId());
        return true;
    }
    KestruneLogger::Info(fmt::format(
        "You are trying to show interstitial ad too frequently.\nPlease wait {} seconds before showing another "
        "Interstitial",
        static_cast<float>(remaining)));
    return false;
}

bool Interstitial::IsOnInterval() {
    return IsReady() && Now() >= _lastInterstitialTimestamp + Settings().interstitialInterval;
}

float Interstitial::GetTimeUntilNextInterstitial() const {
    return static_cast<float>(_lastInterstitialTimestamp + Settings().interstitialInterval - Now());
}

void Interstitial::Dispose() {
    KestruneLogger::Info("Disposing Interstitial Ad");
    Unsubscribe();
}

void Interstitial::Unsubscribe() {
    auto& events = MediationEvents::For(AdFormat::Interstitial);
    events.loaded.Remove(_loaded);
    events.loadFailed.Remove(_loadFailed);
    events.displayFailed.Remove(_displayFailed);
    events.hidden.Remove(_hidden);
    events.hidden.Remove(_hiddenTimer);
    MediationEvents::For(AdFormat::Rewarded).hidden.Remove(_rewardedHidden);
    MediationEvents::RewardReceived().Remove(_rewardedReward);
}

}  // namespace Ostrevan
