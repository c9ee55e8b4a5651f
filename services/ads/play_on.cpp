/*
 * Runs the audio-logo ad from network start-up to revenue report, and places its logo. Initialize
 * creates the ad unit, subscribes to the start-up events and then starts the network, whose
 * answers are queued to the main thread and raised through handler lists in the layer's state.
 * OnInitialized then passes on the privacy choices and hooks impressions, while closed
 * interstitials drive the automatic show. PlayOnAnchor waits on the same start-up list when it
 * cannot link its logo at once. The handlers that capture the PlayOn must be removed before it
 * goes.
 */
#include "services/ads/play_on.h"

#include <fmt/format.h>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "services/ads/ad_settings.h"
#include "services/ads/ads_manager.h"
#include "services/ads/mediation_events.h"
#include "services/core/kestrune_logger.h"
#include "services/core/main_thread_dispatcher.h"
#include "services/core/service_layer.h"
#include "services/outside/attribution_service.h"
#include "services/outside/audio_logo_network.h"
#include "services/outside/outside_services.h"
#include "services/privacy/privacy.h"

namespace Ostrevan {
namespace {

AudioLogoNetwork* Network() { return Outside().audioLogo; }

struct AudioLogoHandlers {
    HandlerList<> initFinished;
    HandlerList<int, const std::string&> initFailed;
};

// Kept in the layer's state and not in PlayOn, so an anchor can wait for start-up whether or not a
// PlayOn exists yet.
AudioLogoHandlers& Handlers() { return ServiceLayerState::Get<AudioLogoHandlers>(); }

}  // namespace

HandlerList<>& AudioLogoEvents::InitializationFinished() { return Handlers().initFinished; }
HandlerList<int, const std::string&>& AudioLogoEvents::InitializationFailed() { return Handlers().initFailed; }
PlayOn::PlayOn() = default;

PlayOn::~PlayOn() { Unsubscribe(); }

void PlayOn::Initialize() {
    AudioLogoNetwork* network = Network();
    if (network == nullptr) return;
    _adUnit = network->CreateAudioLogoAdUnit();
    const AdSettings& settings = Settings();
    const PlayOnPosition& position = settings.playOnPosition;
    if (position.useScreenPositioning && _adUnit) {
        _adUnit->SetLogoPosition(position.playOnLogoAnchor, position.playOnLogoOffsetX, position.playOnLogoOffsetY,
                                 position.playOnLogoSize);
    }
    // Subscribed before the network starts, so that an answer cannot arrive ahead of its handler.
    _initialized = Handlers().initFinished.Add([this] { OnInitialized(); });
    _initFailed = Handlers().initFailed.Add([](int code, const std::string& message) {
        KestruneLogger::Error(
            fmt::format("PlayOn initialization failed with error code {} and message {}", code, message));
    });
    if (settings.showPlayOnAfterInterstitial && settings.playOnInterstitialCount > 0) {
        _interstitialHidden = MediationEvents::For(AdFormat::Interstitial)
                                  .hidden.Add([this](const std::string&, const AdInfo&) { AutoShowPlayOn(); });
    }
    // The network answers on a thread of its own.
    network->SetInitializationListeners(
        [] { MainThreadDispatcher::Enqueue([] { Handlers().initFinished.Invoke(); }); },
        [](int code, const std::string& message) {
            MainThreadDispatcher::Enqueue([code, message] { Handlers().initFailed.Invoke(code, message); });
        });
    network->Initialize(settings.playOnAPIKey(), settings.iOS_storeID);
}

void PlayOn::OnInitialized() {
    // Runs once: the token is cleared and the handler removed. Invoke walks a snapshot, so the
    // handler stays alive while it removes itself.
    Handlers().initFinished.Remove(std::exchange(_initialized, 0));
    AudioLogoNetwork* network = Network();
    if (network == nullptr) return;
    if (MainThreadDispatcher* dispatcher = MainThreadDispatcher::InstanceOrNull()) {
        dispatcher->GetGameObject().GetOrAddComponent<ApplicationLifecycleTracker>();
    }
    // The GDPR consent goes out only when the value is exactly 1; the do-not-sell flag below goes
    // out in either case, as the reverse of the same consent flag.
    if (Privacy::IS_GDPR_APPLICABLE() == 1) network->SetGdprConsent(Privacy::HAS_ATT_CONSENT, Privacy::GDPR_STRING());
    network->SetDoNotSell(!Privacy::HAS_ATT_CONSENT, Privacy::CCPA_STRING);
    network->SetIsChildDirected(false);
    if (_adUnit) {
        _adUnit->SetImpressionHandler([this](const AudioLogoImpression& impression) {
            // The impression is copied into the queued call, as the reference may not outlast the
            // callback.
            MainThreadDispatcher::Enqueue(WhileAlive([this, impression] { OnAdImpression(impression); }));
        });
    }
}

bool PlayOn::IsReady() {
    AudioLogoNetwork* network = Network();
    if (network && network->IsInitialized()) return true;
    KestruneLogger::Info("PlayOn is not initialized");
    return false;
}

bool PlayOn::Show() {
    const AdSettings& settings = Settings();
    if (settings.showPlayOnAfterInterstitial && settings.playOnInterstitialCount > 0) {
        KestruneLogger::Warn(fmt::format("PlayOn is set to show after {}. Do you really want to manually show PlayOn?",
                                         settings.playOnInterstitialCount));
        return false;
    }
    if (_adUnit && _adUnit->IsAdAvailable()) {
        KestruneLogger::Info("Show PlayOn");
        _adUnit->ShowAd();
        return true;
    }
    KestruneLogger::Info("PlayOn Ad Unit is not available yet");
    return false;
}

void PlayOn::Hide() {
    KestruneLogger::Info("Hide PlayON");
    if (_adUnit) _adUnit->CloseAd();
}

// Counts turns from 0 and shows on those the setting divides: with 3, turns 0, 3 and 6 are due, so
// the first closed interstitial already shows the logo. If no ad is available on turn 3, the count
// goes from 4 back to 3, and the next close is turn 3 again.
void PlayOn::AutoShowPlayOn() {
    const int turn = _shownCount++;
    const int every = Settings().playOnInterstitialCount;
    // Also keeps a setting of zero away from the remainder, which would divide by it.
    if (every <= 0 || turn % every != 0) return;
    if (_adUnit && _adUnit->IsAdAvailable()) {
        _adUnit->ShowAd();
        return;
    }
    KestruneLogger::Info("PlayOn Ad Unit is not available yet");
    // The turn is not used up: the next closed interstitial tries again.
    --_shownCount;
}

void PlayOn::OnAdImpression(const AudioLogoImpression& impression) {
    AttributionService* attribution = Outside().attribution;
    if (attribution == nullptr) return;
    // The revenue is divided by 1000 first: 2.5 is reported as 0.0025.
    attribution->AdRevenue({.platform = AD_PLATFORM,
                            .currency = AD_CURRENCY,
                            .amount = impression.revenue / 1000.0,
                            .placementName = impression.placementId,
                            .adType = impression.adUnitType});
}

bool PlayOn::LinkLogoToRectTransform(PlayOnLogoPosition position, engine::RectTransform& rect,
                                     engine::Canvas& canvas) {
    if (Settings().playOnPosition.useScreenPositioning) {
        KestruneLogger::Info("Using legacy PlayOn positioning! Do not use PlayOnAnchor");
        return true;
    }
    if (_adUnit) _adUnit->LinkLogoToRect(position, rect, canvas);
    return true;
}

void PlayOn::Dispose() {
    Unsubscribe();
    _adUnit.reset();
}

// May run twice, from Dispose and then from the destructor: the tokens are set to 0, and removing
// 0 does nothing.
void PlayOn::Unsubscribe() {
    MediationEvents::For(AdFormat::Interstitial).hidden.Remove(_interstitialHidden);
    Handlers().initFinished.Remove(_initialized);
    Handlers().initFailed.Remove(_initFailed);
    _interstitialHidden = _initialized = _initFailed = 0;
}

void ApplicationLifecycleTracker::OnApplicationPause(bool paused) {
    KestruneLogger::Info(fmt::format("PlayOn OnApplicationPause({})", paused ? "True" : "False"));
    if (AudioLogoNetwork* network = Network()) network->OnApplicationPause(paused);
}

void PlayOnAnchor::Awake() {
    _rt = GetComponent<engine::RectTransform>();
    _canvas = GetGameObject().GetComponentInParent<engine::Canvas>();
    if (_canvas == nullptr) KestruneLogger::Error("PlayOnAnchor must be a descendant of Canvas!");
}

// Links at once if it can and removes itself; otherwise it waits for start-up. Replace holds the
// handler in one slot, so a second one is not added beside it.
void PlayOnAnchor::Start() {
    if (_rt && _canvas && AdsManager::LinkLogoToRectTransform(_anchor, *_rt, *_canvas)) {
        GetWorld().Destroy(*this);
        return;
    }
    Handlers().initFinished.Replace(_link, [this] { Link(); });
}

// Tries a single time and removes itself whatever the outcome.
void PlayOnAnchor::Link() {
    Handlers().initFinished.Remove(std::exchange(_link, 0));
    if (_rt && _canvas) AdsManager::LinkLogoToRectTransform(_anchor, *_rt, *_canvas);
    GetWorld().Destroy(*this);
}

// Drops the wait, as the handler captures this component. Once Link has run, the token is 0 and
// nothing happens here.
void PlayOnAnchor::OnDisable() { Handlers().initFinished.Remove(std::exchange(_link, 0)); }

}  // namespace Ostrevan
