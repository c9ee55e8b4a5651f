/*
 * Runs the start-up as a chain of callbacks, with its progress kept in the layer's state behind
 * K(). InitializeImpl asks for consent, OnTrackingAuthorized passes the answer on and raises the
 * consent event, and InitializeKestrune starts the services from there. The mediation service's
 * ready signal only queues OnMediationReady, which completes the chain on the main thread. Each
 * step is set off by the one before, so a signal that does not come leaves the status at
 * Initializing.
 */
#include "services/core/kestrune.h"

#include <array>
#include <atomic>
#include <exception>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "services/ads/ad_formats.h"
#include "services/ads/ads_manager.h"
#include "services/ads/mediation_events.h"
#include "services/analytics/event_tracker.h"
#include "services/core/kestrune_logger.h"
#include "services/core/kestrune_settings.h"
#include "services/core/main_thread_dispatcher.h"
#include "services/core/service_layer.h"
#include "services/outside/ad_mediation.h"
#include "services/outside/attribution_service.h"
#include "services/outside/outside_services.h"
#include "services/outside/social_sdk.h"
#include "services/privacy/privacy.h"

namespace Ostrevan {
namespace {

struct KestruneState {
    // Moves from NotInitialized to Initializing to Initialized; only AfterSceneLoad sets it back.
    std::atomic<InitializationStatus> status{InitializationStatus::NotInitialized};
    HandlerList<> onKestruneInitialized;
    HandlerList<>::Token readyToken = 0;
    // One slot per row of kAdFormats, at the same index.
    std::array<Subscription, kAdFormatCount> revenue;
};

KestruneState& K() { return ServiceLayerState::Get<KestruneState>(); }

void InitializeKestrune();

// The layer starts itself once the consent question is answered.
struct AttCompleteEvent {
    // Runs when the part is first fetched, before the caller gets the list, so InitializeKestrune
    // stands ahead of any handler a game adds.
    AttCompleteEvent() { event.Add(&InitializeKestrune); }
    HandlerList<> event;
};

HandlerList<>& AttComplete() { return ServiceLayerState::Get<AttCompleteEvent>().event; }

void InitializeAdsManager() {
    AdsManager::PrepareManager();
    const AdSettings* settings = KestruneSettings::GetAdSettings();
    if (settings && settings->initializeOnLoad) AdsManager::Initialize(AdType::All);
}

// On the main thread, once the mediation service is ready.
void OnMediationReady() {
    for (std::size_t i = 0; i < kAdFormatCount; ++i) {
        // Hooked up before the ads manager is queued, so revenue from its first ads already has a
        // receiver.
        K().revenue[i] = MediationEvents::For(kAdFormats[i].kind).revenuePaid.Subscribe(&SingularAdDataSender::SendAdData);
    }
    // This function is itself a dispatcher action, so the queued call runs after it returns, in
    // the same frame: the handlers below run before the ads manager starts. Queuing first also
    // means that a handler's exception cannot keep it from starting.
    MainThreadDispatcher::Enqueue(&InitializeAdsManager);
    // Set before the handlers run, so one that asks isInitialized() gets true.
    K().status = InitializationStatus::Initialized;
    K().onKestruneInitialized.Invoke();
    K().onKestruneInitialized.Clear();
}

void InitializeKestrune() {
    const KestruneSettings* settings = KestruneSettings::Instance();
    const LogLevel level = settings ? settings->logLevel : LogLevel::None;
    // Needs level Info (3): at the default Warning (2) this banner and the progress lines below
    // are dropped.
    KestruneLogger::Info(fmt::format(
        "\n================== Kestrune {} ==================\n    Log Level: {}\n    Test Mode: {}\n"
        "========================================================\n",
        Kestrune::Version, LogLevelName(level), settings && settings->isTestMode ? "True" : "False"));

    KestruneLogger::Info("Initializing Facebook SDK");
    FacebookInitializer::Initialize();

    KestruneLogger::Info("Initializing Singular SDK");
    const OutsideServices& outside = Outside();
    // A null service is skipped, and the start-up goes on without it.
    if (outside.attribution) {
        outside.attribution->Initialize(outside.keys.attributionKey, outside.keys.attributionSecret);
        outside.attribution->RegisterForAdNetworkAttribution();
    }

    KestruneLogger::Info("Initializing MaxSDK");
    // Called on the mediation service's thread: it only hands over.
    MediationEvents::SdkInitialized().Replace(K().readyToken, [] { MainThreadDispatcher::Enqueue(&OnMediationReady); });
    if (outside.mediation) {
        // Listener and key are in place before InitializeSdk, because the ready call may come from
        // another thread at once.
        outside.mediation->SetListener(&MediationEvents::Listener());
        outside.mediation->SetSdkKey(outside.keys.sdkKey);
        outside.mediation->InitializeSdk();
    }
}

void OnTrackingAuthorized(AttAuthorizationStatus status) {
    KestruneLogger::Debug(fmt::format("Consent status: {}", AttAuthorizationStatusName(status)));
    // Must return before the event is raised, since the event's first handler starts the services.
    PrepareSettings(status);
    AttComplete().Invoke();
}

void InitializeImpl() {
    if (K().status != InitializationStatus::NotInitialized) {
        KestruneLogger::Warn("Kestrune is already initialized or initializing!");
        return;
    }
    // Set before the request, so a second call while the answer is pending is refused.
    K().status = InitializationStatus::Initializing;
    // Made here, on the main thread, before any service can call back.
    MainThreadDispatcher::Instance();
    Privacy::RequestTrackingAuthorization(&OnTrackingAuthorized);
}

}  // namespace

InitializationStatus Kestrune::initializationStatus() { return K().status; }
bool Kestrune::isInitialized() { return K().status == InitializationStatus::Initialized; }
HandlerList<>& Kestrune::OnATTComplete() { return AttComplete(); }
HandlerList<>& Kestrune::OnKestruneInitialized() { return K().onKestruneInitialized; }

void Kestrune::AfterSceneLoad() {
    // Without this reset, the check in InitializeImpl would refuse a later start in the same layer
    // state.
    K().status = InitializationStatus::NotInitialized;
    const KestruneSettings* settings = KestruneSettings::Instance();
    if (settings && settings->initializeOnLaunch) InitializeImpl();
}

void Kestrune::Initialize() {
    const KestruneSettings* settings = KestruneSettings::Instance();
    // Missing settings do not refuse the call: AfterSceneLoad starts nothing then, but a manual
    // call does.
    if (settings && settings->initializeOnLaunch) {
        KestruneLogger::Warn("initializeOnLaunch is true. Please do not call Initialize() manually.");
        return;
    }
    InitializeImpl();
}

void FacebookInitializer::Initialize() {
    SocialSdk* social = Outside().social;
    if (social == nullptr) return;
    try {
        if (social->IsInitialized()) {
            social->ActivateApp();
        } else {
            social->Init([social] {
                // Init's callback reports completion, not success, so the state is asked again.
                // The captured pointer requires the SDK object to outlive the callback.
                if (social->IsInitialized()) {
                    social->ActivateApp();
                } else {
                    KestruneLogger::Warn("Failed to Initialize the Facebook SDK");
                }
            });
        }
    } catch (const std::exception& error) {
        // The engine log gets the detail whatever the layer's level; the warning below depends on
        // that level.
        engine::Log::Exception(error.what());
        KestruneLogger::Warn("Failed to initialize Facebook SDK");
    }
}

}  // namespace Ostrevan
