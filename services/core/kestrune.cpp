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
#include "services/outside/ad_mediation.h"
#include "services/outside/attribution_service.h"
#include "services/outside/outside_services.h"
#include "services/outside/social_sdk.h"
#include "services/privacy/privacy.h"

namespace Ostrevan {
namespace {

std::atomic<InitializationStatus> g_status{InitializationStatus::NotInitialized};
HandlerList<> g_onKestruneInitialized;
HandlerList<>::Token g_readyToken = 0;
std::array<Subscription, kAdFormatCount> g_revenue;

void InitializeKestrune();

HandlerList<>& AttComplete() {
    static HandlerList<> event;
    static const bool installed = [] {
        event.Add(&InitializeKestrune);
        return true;
    }();
    (void)installed;
    return event;
}

void InitializeAdsManager() {
    AdsManager::PrepareManager();
    const AdSettings* settings = KestruneSettings::GetAdSettings();
    if (settings && settings->initializeOnLoad) AdsManager::Initialize(AdType::All);
}

// On the main thread, once the mediation service is ready.
void OnMediationReady() {
    for (std::size_t i = 0; i < kAdFormatCount; ++i) {
        g_revenue[i] = MediationEvents::For(kAdFormats[i].kind).revenuePaid.Subscribe(&SingularAdDataSender::SendAdData);
    }
    MainThreadDispatcher::Enqueue(&InitializeAdsManager);
    g_status = InitializationStatus::Initialized;
    g_onKestruneInitialized.Invoke();
    g_onKestruneInitialized.Clear();
}

void InitializeKestrune() {
    const KestruneSettings* settings = KestruneSettings::Instance();
    const LogLevel level = settings ? settings->logLevel : LogLevel::None;
    KestruneLogger::Info(fmt::format(
        "\n================== Kestrune {} ==================\n    Log Level: {}\n    Test Mode: {}\n"
        "========================================================\n",
        Kestrune::Version, LogLevelName(level), settings && settings->isTestMode ? "True" : "False"));

    KestruneLogger::Info("Initializing Facebook SDK");
    FacebookInitializer::Initialize();

    KestruneLogger::Info("Initializing Singular SDK");
    const OutsideServices& outside = Outside();
    if (outside.attribution) {
        outside.attribution->Initialize(outside.keys.attributionKey, outside.keys.attributionSecret);
        outside.attribution->RegisterForAdNetworkAttribution();
    }

    KestruneLogger::Info("Initializing MaxSDK");
    // Called on the mediation service's thread: it only hands over.
    MediationEvents::SdkInitialized().Replace(g_readyToken, [] { MainThreadDispatcher::Enqueue(&OnMediationReady); });
    if (outside.mediation) {
        outside.mediation->SetListener(&MediationEvents::Listener());
        outside.mediation->SetSdkKey(outside.keys.sdkKey);
        outside.mediation->InitializeSdk();
    }
}

void OnTrackingAuthorized(AttAuthorizationStatus status) {
    KestruneLogger::Debug(fmt::format("Consent status: {}", AttAuthorizationStatusName(status)));
    PrepareSettings(status);
    AttComplete().Invoke();
}

void InitializeImpl() {
    if (g_status != InitializationStatus::NotInitialized) {
        KestruneLogger::Warn("Kestrune is already initialized or initializing!");
        return;
    }
    g_status = InitializationStatus::Initializing;
    // Made here, on the main thread, before any service can call back.
    MainThreadDispatcher::Instance();
    Privacy::RequestTrackingAuthorization(&OnTrackingAuthorized);
}

}  // namespace

InitializationStatus Kestrune::initializationStatus() { return g_status; }
bool Kestrune::isInitialized() { return g_status == InitializationStatus::Initialized; }
HandlerList<>& Kestrune::OnATTComplete() { return AttComplete(); }
HandlerList<>& Kestrune::OnKestruneInitialized() { return g_onKestruneInitialized; }

void Kestrune::AfterSceneLoad() {
    g_status = InitializationStatus::NotInitialized;
    const KestruneSettings* settings = KestruneSettings::Instance();
    if (settings && settings->initializeOnLaunch) InitializeImpl();
}

void Kestrune::Initialize() {
    const KestruneSettings* settings = KestruneSettings::Instance();
    if (settings && settings->initializeOnLaunch) {
        KestruneLogger::Warn("initializeOnLaunch is true. Please do not call Initialize() manually.");
        return;
    }
    InitializeImpl();
}

void Kestrune::Reset() {
    g_status = InitializationStatus::NotInitialized;
    g_onKestruneInitialized.Clear();
    AttComplete().Clear();
    AttComplete().Add(&InitializeKestrune);
    g_readyToken = 0;
    for (Subscription& revenue : g_revenue) revenue.Reset();
}

void FacebookInitializer::Initialize() {
    SocialSdk* social = Outside().social;
    if (social == nullptr) return;
    try {
        if (social->IsInitialized()) {
            social->ActivateApp();
        } else {
            social->Init([social] {
                if (social->IsInitialized()) {
                    social->ActivateApp();
                } else {
                    KestruneLogger::Warn("Failed to Initialize the Facebook SDK");
                }
            });
        }
    } catch (const std::exception& error) {
        engine::Log::Exception(error.what());
        KestruneLogger::Warn("Failed to initialize Facebook SDK");
    }
}

}  // namespace Ostrevan
