/*
 * Shows interstitials no more often than the configured interval allows. The base class handles
 * loading and retries; this part adds the timer, which restarts when an interstitial closes and,
 * if so configured, after rewarded videos. Show() checks readiness first, then the interval, and
 * raises the before-show event only when a show will follow.
 */
#include "services/ads/interstitial.h"

#include <fmt/format.h>

#include "services/ads/ad_settings.h"
#include "services/ads/ads_manager.h"
#include "services/ads/mediation_events.h"
#include "services/core/kestrune_logger.h"
#include "services/core/real_time.h"
#include "services/core/service_layer.h"

namespace Ostrevan {

namespace {

// Kept in the layer's state, so the handlers outlast a single Interstitial.
struct ShowEvents {
    HandlerList<> beforeShow;
    HandlerList<> afterShow;
};

}  // namespace

HandlerList<>& Interstitial::OnBeforeShow() { return ServiceLayerState::Get<ShowEvents>().beforeShow; }

HandlerList<>& Interstitial::OnAfterShow() { return ServiceLayerState::Get<ShowEvents>().afterShow; }

double Interstitial::Now() { return RealTimeNow(); }

Interstitial::Interstitial() : FullscreenAdType(kFormat, OnAfterShow()) {
    KestruneLogger::Info("Createing Interstitial Ad");
    // After the after-show handlers, so that they still see the previous timestamp.
    Keep(MediationEvents::For(kFormat).hidden.Subscribe([this](const std::string&, const AdInfo&) { ResetTimer(); }));
    // Read once, at construction: changing the setting later does not add or remove these
    // handlers.
    if (Settings().resetTimerOnRewarded) {
        Keep(MediationEvents::For(AdFormat::Rewarded).hidden.Subscribe([this](const std::string&, const AdInfo&) {
            ResetTimer();
        }));
        Keep(MediationEvents::RewardReceived().Subscribe(
            [this](const std::string&, const AdReward&, const AdInfo&) { ResetTimer(); }));
    }
    FirstLoad(kFormat, "Loading APS Interstitial", WhileAlive([this] { LoadInterstitialAd(); }));
}

void Interstitial::LoadInterstitialAd() {
    if (AdsManager::IsAdTypeActive(AdType::Interstitial)) LoadUnit();
}

bool Interstitial::Show() {
    if (!IsReady()) {
        KestruneLogger::Info("Interstitial ad is not loaded yet");
        // A refused show also asks for a load, so that a later attempt can succeed.
        LoadInterstitialAd();
        return false;
    }
    // With a last timestamp of 100, an interval of 30 and a time of 110, 20 seconds remain and the
    // show is refused; at 130 it goes ahead.
    const double remaining = _lastInterstitialTimestamp + Settings().interstitialInterval - Now();
    if (remaining <= 0.0) {
        OnBeforeShow().Invoke();
        KestruneLogger::Info("Show Interstitial");
        ShowUnit();
        return true;
    }
    KestruneLogger::Info(fmt::format(
        "You are trying to show interstitial ad too frequently.\nPlease wait {} seconds before showing another "
        "Interstitial",
        static_cast<float>(remaining)));
    return false;
}

bool Interstitial::IsOnInterval() {
    // Must stay the same test as in Show(), since callers use it to predict the answer.
    return IsReady() && Now() >= _lastInterstitialTimestamp + Settings().interstitialInterval;
}

float Interstitial::GetTimeUntilNextInterstitial() const {
    return static_cast<float>(_lastInterstitialTimestamp + Settings().interstitialInterval - Now());
}

void Interstitial::Dispose() {
    KestruneLogger::Info("Disposing Interstitial Ad");
    // Drops the base class's handlers as well, so closing or failing no longer starts a load.
    Unsubscribe();
}

}  // namespace Ostrevan
