#include "services/ads/ads_manager.h"

#include <array>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "engine/camera/camera.h"
#include "engine/routine/routine.h"
#include "engine/scene/game_object.h"
#include "services/ads/ad_settings.h"
#include "services/ads/adverty.h"
#include "services/ads/banner.h"
#include "services/ads/interstitial.h"
#include "services/ads/mediation_events.h"
#include "services/ads/play_on.h"
#include "services/ads/rewarded.h"
#include "services/core/kestrune_logger.h"
#include "services/core/kestrune_settings.h"
#include "services/core/main_thread_dispatcher.h"
#include "services/core/service_layer.h"
#include "services/outside/billboard_network.h"
#include "services/outside/header_bidding.h"
#include "services/outside/outside_services.h"

namespace Ostrevan {
namespace {

struct State {
    bool isInitializeRequested = false;
    AdType activeAdTypes = AdType::All;
    std::unique_ptr<Interstitial> interstitial;
    std::unique_ptr<Rewarded> rewarded;
    std::unique_ptr<Banner> banner;
    std::unique_ptr<PlayOn> playOn;
    std::unique_ptr<Adverty> adverty;
    HandlerList<>::Token rewardedLoaded = 0;
};

State& S() { return ServiceLayerState::Get<State>(); }

struct AdsEvents {
    HandlerList<> onInitialized;
    HandlerList<> onRewardedAdLoaded;
};

AdsEvents& Events() { return ServiceLayerState::Get<AdsEvents>(); }

std::string UnitId(const std::string& (AdSettings::*view)() const) {
    const AdSettings* settings = KestruneSettings::GetAdSettings();
    return settings ? (settings->*view)() : std::string();
}

void Missing(std::string_view what, const std::string& (AdSettings::*view)() const) {
    KestruneLogger::Info(fmt::format("{}{}", what, UnitId(view)));
}

// Makes one of the three main formats when its bit is active and its id set.
template <class Format>
bool CreateFormat(std::unique_ptr<Format>& slot, AdType bit, bool (AdSettings::*hasId)() const,
                  const char* alreadyLine, const char* skippingLine) {
    if (slot) {
        KestruneLogger::Warn(alreadyLine);
        return false;
    }
    const AdSettings* settings = KestruneSettings::GetAdSettings();
    if (HasAll(S().activeAdTypes, bit) && settings && (settings->*hasId)()) {
        slot = std::make_unique<Format>();
        return true;
    }
    KestruneLogger::Info(skippingLine);
    return false;
}

bool CreateBanner() {
    return CreateFormat(S().banner, AdType::Banner, &AdSettings::hasBanner, "Banner is already initialized!",
                        "Skipping banner initialization");
}

bool CreateInterstitial() {
    return CreateFormat(S().interstitial, AdType::Interstitial, &AdSettings::hasInterstitial,
                        "Interstitial is already initialized!!", "Skipping intersitial initialization");
}

bool CreateRewarded() {
    if (!CreateFormat(S().rewarded, AdType::Rewarded, &AdSettings::hasRewarded, "Rewarded is already initialized!",
                      "Skipping rewarded initialization")) {
        return false;
    }
    MediationEvents::For(AdFormat::Rewarded).loaded.Replace(S().rewardedLoaded, [](const std::string&, const AdInfo&) {
        if (!Events().onRewardedAdLoaded.Empty()) Events().onRewardedAdLoaded.Invoke();
    });
    return true;
}

bool CreatePlayOn() {
    State& s = S();
    if (s.playOn) {
        KestruneLogger::Warn("PlayOn is already initialized!");
        return false;
    }
    const AdSettings* settings = KestruneSettings::GetAdSettings();
    if (settings && !settings->playOnAPIKey().empty()) {
        s.playOn = std::make_unique<PlayOn>();
        s.playOn->Initialize();
        return true;
    }
    KestruneLogger::Info("PlayOn Api Key is empty! Skipping PlayOn initialization");
    return false;
}

void CreateAdverty(engine::Camera* mainCamera) {
    const AdSettings* settings = KestruneSettings::GetAdSettings();
    if (!settings || settings->advertyApiKey().empty()) {
        KestruneLogger::Info("Adverty Api Key is empty! Skipping Adverty initialization");
        return;
    }
    S().adverty = std::make_unique<Adverty>(mainCamera);
}

struct Creation {
    bool (*create)();
    const char* name;
};
constexpr std::array<Creation, 3> kCreations{{
    {&CreateBanner, "CreateBanner"},
    {&CreateInterstitial, "CreateInterstitial"},
    {&CreateRewarded, "CreateRewarded"},
}};

engine::Routine InitializeAdTypes() {
    const KestruneSettings* kestrune = KestruneSettings::Instance();
    if (kestrune == nullptr) {
        KestruneLogger::Info("Ads Manager is not prepared. It will continue initialization after settings are loaded.");
        co_return;
    }
    const AdSettings& settings = kestrune->adSettings;
    if (!settings.apsAppId().empty()) {
        KestruneLogger::Info("Initializing APS");
        if (HeaderBidding* partner = Outside().headerBidding) {
            partner->Initialize(settings.apsAppId());
            partner->SetMediationNetwork("APPLOVIN");
            partner->SetUseGeoLocation(true);
        }
    }
    const float delay = settings.adInitializationDelay;
    const auto order = static_cast<unsigned>(settings.adInitializationOrder);
    const std::array<std::pair<unsigned, const char*>, 3> steps{{
        {(order >> 7) & 3U, "First Ad type: "},
        {(order >> 4) & 3U, "Second Ad Type: "},
        {(order >> 1) & 3U, "Third Ad Type: "},
    }};
    for (const auto& [index, label] : steps) {
        if (index >= kCreations.size()) continue;  // not a format: the packed order is damaged
        if (kCreations[index].create()) {
            KestruneLogger::Info(std::string(label) + kCreations[index].name);
            co_await engine::WaitForSecondsRealtime(delay);
        }
    }
    if (CreatePlayOn()) {
        KestruneLogger::Info("Creating PlayOn");
        co_await engine::WaitForSecondsRealtime(delay);
    }
    // The settings may have been swapped during the waits.
    if (const AdSettings* now = KestruneSettings::GetAdSettings(); now && now->initializeAdvertyOnAwake) {
        CreateAdverty(engine::Camera::Main());
        KestruneLogger::Info("Creating Adverty");
    }
    Events().onInitialized.Invoke();
    Events().onInitialized.Clear();
}

void StartLoader() { MainThreadDispatcher::Instance().StartRoutine(InitializeAdTypes()); }

}  // namespace

void AdsManager::Initialize(AdType activeAdTypes) {
    State& s = S();
    if (s.isInitializeRequested) {
        KestruneLogger::Warn("AdsManager is already initializing or initialized!");
        return;
    }
    s.isInitializeRequested = true;
    KestruneLogger::Info("Initializing AdsManager..");
    s.activeAdTypes = activeAdTypes;
    StartLoader();
}

void AdsManager::PrepareManager() {
    KestruneLogger::Info("Preparing Ads Manager");
    if (S().isInitializeRequested) StartLoader();
}

bool AdsManager::IsAdTypeActive(AdType adType) { return HasAll(S().activeAdTypes, adType); }

bool AdsManager::IsInterstitialReady() {
    if (!S().interstitial) {
        Missing("IsInterstitialReady is called but interstitial ad is not created or has been destroyed - AD UNIT ID: ",
                &AdSettings::interstitialAdUnitId);
        return false;
    }
    return S().interstitial->IsReady();
}

float AdsManager::GetTimeUntilNextInterstitial() {
    if (!S().interstitial) {
        Missing("GetTimeUntilNextInterstitial is called but interstitial ad is not created or has been destroyed - AD "
                "UNIT ID: ",
                &AdSettings::interstitialAdUnitId);
        return 0.0f;
    }
    return S().interstitial->GetTimeUntilNextInterstitial();
}

bool AdsManager::IsOnInterval() { return S().interstitial && S().interstitial->IsOnInterval(); }

bool AdsManager::ShowInterstitial() {
    if (!S().interstitial) {
        Missing("ShowInterstitial is called but interstitial ad is not created or has been destroyed - AD UNIT ID: ",
                &AdSettings::interstitialAdUnitId);
        return false;
    }
    return S().interstitial->Show();
}

bool AdsManager::IsRewardedReady() {
    if (!S().rewarded) {
        Missing("IsRewardedReady is called but rewarded ad is not created or has been destroyed - AD UNIT ID: ",
                &AdSettings::rewardedAdUnitId);
        return false;
    }
    return S().rewarded->IsReady();
}

bool AdsManager::ShowRewarded(std::function<void()> rewardCallback) {
    if (!S().rewarded) {
        Missing("ShowRewarded is called but rewarded ad is not created or has been destroyed! - AD UNIT ID: ",
                &AdSettings::rewardedAdUnitId);
        return false;
    }
    if (!rewardCallback) {
        KestruneLogger::Warn("Rewarding callback is not set properly!");
        return false;
    }
    S().rewarded->SetReward(std::move(rewardCallback));
    return S().rewarded->Show();
}

bool AdsManager::IsBannerDisplayed() {
    if (!S().banner) {
        Missing("IsBannerDisplayed is called but banner ad is not created or has been destroyed - AD UNIT ID: ",
                &AdSettings::bannerAdUnitId);
        return false;
    }
    return S().banner->IsDisplayed();
}

bool AdsManager::IsBannerReady() {
    if (!S().banner) {
        Missing("IsBannerReady is called but banner ad is not created or has been destroyed - AD UNIT ID: ",
                &AdSettings::bannerAdUnitId);
        return false;
    }
    return S().banner->IsReady();
}

void AdsManager::ShowBanner() {
    if (S().banner) {
        S().banner->Show();
        return;
    }
    if (AdSettings* settings = KestruneSettings::GetAdSettings()) settings->showBannerOnLoad = true;
    Missing("ShowBanner is called but banner ad is not created or has been destroyed - AD UNIT ID: ",
            &AdSettings::bannerAdUnitId);
}

void AdsManager::HideBanner() {
    if (S().banner) {
        S().banner->Hide();
        return;
    }
    if (AdSettings* settings = KestruneSettings::GetAdSettings()) settings->showBannerOnLoad = false;
    Missing("HideBanner is called but banner ad is not created or has been destroyed - AD UNIT ID: ",
            &AdSettings::bannerAdUnitId);
}

bool AdsManager::ShowPlayOn() {
    if (!S().playOn) {
        KestruneLogger::Info("ShowPlayOn is called but PlayOn is not created or has been destroyed");
        return false;
    }
    return S().playOn->IsReady() && S().playOn->Show();
}

void AdsManager::HidePlayOn() {
    if (!S().playOn) {
        KestruneLogger::Info("HidePlayOn is called but PlayOn is not created or has been destroyed");
        return;
    }
    if (S().playOn->IsReady()) S().playOn->Hide();
}

bool AdsManager::IsPlayOnReady() {
    if (!S().playOn) {
        KestruneLogger::Info("IsPlayOnReady is called but PlayOn is not created or has been destroyed");
        return false;
    }
    return S().playOn->IsReady();
}

bool AdsManager::LinkLogoToRectTransform(PlayOnLogoPosition position, engine::RectTransform& rect,
                                         engine::Canvas& canvas) {
    if (!S().playOn) return false;
    return S().playOn->LinkLogoToRectTransform(position, rect, canvas);
}

bool AdsManager::InitializeAdverty(engine::Camera* mainCamera) {
    const AdSettings* settings = KestruneSettings::GetAdSettings();
    if (settings && settings->initializeAdvertyOnAwake) {
        KestruneLogger::Warn(
            "Adverty was initialized upon Awake! If you want to change camera, use 'ChangeAdvertyCamera()'.");
        return false;
    }
    if (S().adverty) {
        KestruneLogger::Warn("Adverty was already initialized!");
        return false;
    }
    CreateAdverty(mainCamera);
    return true;
}

void AdsManager::ChangeAdvertyCamera(engine::Camera* mainCamera) {
    if (mainCamera == nullptr) {
        KestruneLogger::Error("Cannot set null as a Adverty main camera!");
        return;
    }
    KestruneLogger::Info(mainCamera->GetGameObject().Name() + " is set to Adverty main camera");
    if (S().adverty) {
        S().adverty->SetMainCamera(mainCamera);
    } else if (BillboardNetwork* network = Outside().billboard) {
        network->SetMainCamera(mainCamera);
    }
}

void AdsManager::DisableAdType(AdType adType) {
    if (HasAll(adType, AdType::Banner)) DisableBanner();
    if (HasAll(adType, AdType::Rewarded)) DisableRewarded();
    if (HasAll(adType, AdType::Interstitial)) DisableInterstitial();
}

void AdsManager::DisableBanner() {
    State& s = S();
    if (!s.banner) return;
    s.banner->Dispose();
    s.banner.reset();
    s.activeAdTypes = s.activeAdTypes & ~AdType::Banner;
}

void AdsManager::DisableInterstitial() {
    State& s = S();
    if (!s.interstitial) return;
    s.interstitial->Dispose();
    s.interstitial.reset();
    s.activeAdTypes = s.activeAdTypes & ~AdType::Interstitial;
}

void AdsManager::DisableRewarded() {
    State& s = S();
    if (!s.rewarded) return;
    s.rewarded->Dispose();
    s.rewarded.reset();
    s.activeAdTypes = s.activeAdTypes & ~AdType::Rewarded;
    MediationEvents::For(AdFormat::Rewarded).loaded.Remove(std::exchange(s.rewardedLoaded, 0));
}

HandlerList<>& AdsManager::OnInitialized() { return Events().onInitialized; }
HandlerList<>& AdsManager::OnRewardedAdLoaded() { return Events().onRewardedAdLoaded; }
HandlerList<>& AdsManager::OnBeforeInterstitial() { return Interstitial::OnBeforeShow(); }
HandlerList<>& AdsManager::OnAfterInterstitial() { return Interstitial::OnAfterShow(); }
HandlerList<>& AdsManager::OnBeforeRewarded() { return Rewarded::OnBeforeShow(); }
HandlerList<>& AdsManager::OnAfterRewarded() { return Rewarded::OnAfterShow(); }

Interstitial* AdsManager::GetInterstitial() { return S().interstitial.get(); }
Rewarded* AdsManager::GetRewarded() { return S().rewarded.get(); }
Banner* AdsManager::GetBanner() { return S().banner.get(); }
PlayOn* AdsManager::GetPlayOn() { return S().playOn.get(); }
bool AdsManager::HasAdverty() { return static_cast<bool>(S().adverty); }

}  // namespace Ostrevan
