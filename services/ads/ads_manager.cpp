/*
 * Creates the configured ad formats one by one and routes the game's calls to whichever of them
 * exist. Initialize() records the wanted formats and starts a routine that fills the slots,
 * pausing after each one made; without settings it stops, and PrepareManager() starts it again.
 * The public calls then look up a slot through Guarded(), which logs a missing format, or
 * Existing(), which stays quiet. Formats, active bits and event lists live in the service layer's
 * state, so event handlers can be added before a format is made.
 */
#include "services/ads/ads_manager.h"

#include <array>
#include <memory>
#include <string>
#include <type_traits>

#include <fmt/format.h>

#include "engine/camera/camera.h"
#include "engine/routine/routine.h"
#include "engine/scene/game_object.h"
#include "services/ads/ad_formats.h"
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

// An empty slot means that the format was not created, was skipped or has been disabled.
struct State {
    bool isInitializeRequested = false;
    AdType activeAdTypes = AdType::All;
    // The main formats, in the rows of kAdFormats.
    std::array<std::unique_ptr<AdTypeBase>, kAdFormatCount> formats;
    std::unique_ptr<PlayOn> playOn;
    std::unique_ptr<Adverty> adverty;
    // Held beside the formats because this handler belongs to the manager; DisableFormat() has to
    // release it separately.
    Subscription rewardedLoaded;
};

State& S() { return ServiceLayerState::Get<State>(); }

struct AdsEvents {
    HandlerList<> onInitialized;
    HandlerList<> onRewardedAdLoaded;
};

AdsEvents& Events() { return ServiceLayerState::Get<AdsEvents>(); }

std::unique_ptr<AdTypeBase>& Slot(AdFormat kind) { return S().formats[AdFormatIndex(kind)]; }

// The format object of `Format`, or nothing.
template <class Format>
Format* Existing() {
    // PlayOn has no place in the formats array, so it is looked up through its own pointer.
    if constexpr (std::is_same_v<Format, PlayOn>) {
        return S().playOn.get();
    } else {
        // The unchecked cast relies on each row's make() building the class whose kFormat equals
        // that row's kind.
        return static_cast<Format*>(Slot(Format::kFormat).get());
    }
}

// The format object of `Format`; when there is none, `missing` is written
// (followed by the format's ad unit id, for the mediation formats), after
// `beforeLine` has run.
template <class Format>
Format* Guarded(std::string_view missing, const std::function<void()>& beforeLine = {}) {
    Format* format = Existing<Format>();
    if (format != nullptr) return format;
    // Runs only when the format is missing; ShowBanner() and HideBanner() use it to store the wish
    // for later.
    if (beforeLine) beforeLine();
    if constexpr (std::is_same_v<Format, PlayOn>) {
        KestruneLogger::Info(missing);
    } else {
        const AdSettings* settings = KestruneSettings::GetAdSettings();
        // Without settings the line ends with an empty id instead of failing.
        const std::string unitId = settings ? (settings->*AdFormatOf(Format::kFormat).unitId)() : std::string();
        KestruneLogger::Info(fmt::format("{}{}", missing, unitId));
    }
    return nullptr;
}

// Banner::CreateMaxBannerAd() reads this flag after creating the ad, which is how a call made
// before the banner exists takes effect. Without settings the wish is not kept.
void RememberBannerShown(bool shown) {
    if (AdSettings* settings = KestruneSettings::GetAdSettings()) settings->showBannerOnLoad = shown;
}

// Makes the format of `row` when its bit is active and its ad unit id set.
bool CreateFormat(const AdFormatRow& row) {
    std::unique_ptr<AdTypeBase>& slot = Slot(row.kind);
    if (slot) {
        KestruneLogger::Warn(row.alreadyLine);
        return false;
    }
    const AdSettings* settings = KestruneSettings::GetAdSettings();
    // The active bit is tested here, not when the loader starts, so a format whose bit has been
    // cleared by then is skipped.
    if (!HasAll(S().activeAdTypes, row.type) || settings == nullptr || (settings->*row.unitId)().empty()) {
        KestruneLogger::Info(row.skippingLine);
        return false;
    }
    // The constructor already begins the first load, and the slot is filled only after it returns.
    // Code running inside the constructor still finds no format here.
    slot = row.make();
    if (row.kind == AdFormat::Rewarded) {
        S().rewardedLoaded = MediationEvents::For(AdFormat::Rewarded).loaded.Subscribe(
            [](const std::string&, const AdInfo&) {
                if (!Events().onRewardedAdLoaded.Empty()) Events().onRewardedAdLoaded.Invoke();
            });
    }
    return true;
}

// Dispose() must come before the reset, since it needs the live object to release its network
// side. Clearing the bit keeps a later loader run from making the format again: with all three
// active, disabling Rewarded leaves 7 & 3 = 3, banner and interstitial.
void DisableFormat(AdFormat kind) {
    State& s = S();
    std::unique_ptr<AdTypeBase>& slot = Slot(kind);
    if (!slot) return;
    slot->Dispose();
    slot.reset();
    s.activeAdTypes = s.activeAdTypes & ~AdFormatOf(kind).type;
    if (kind == AdFormat::Rewarded) s.rewardedLoaded.Reset();
}

// True means a new PlayOn was made, which tells the loader to pause. The active ad types play no
// part here; only the API key decides.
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

// The loader, a routine spread over several frames. Formats come first in the configured order,
// then PlayOn, then Adverty, and the initialized event last.
engine::Routine InitializeAdTypes() {
    const KestruneSettings* kestrune = KestruneSettings::Instance();
    // Ends without raising onInitialized, so its handlers stay subscribed for the run that
    // PrepareManager() starts.
    if (kestrune == nullptr) {
        KestruneLogger::Info("Ads Manager is not prepared. It will continue initialization after settings are loaded.");
        co_return;
    }
    const AdSettings& settings = kestrune->adSettings;
    // Must precede the formats, because their constructors may ask this partner for a bid at once.
    if (!settings.apsAppId().empty()) {
        KestruneLogger::Info("Initializing APS");
        if (HeaderBidding* partner = Outside().headerBidding) {
            partner->Initialize(settings.apsAppId());
            if (!settings.apsMediationNetwork.empty()) partner->SetMediationNetwork(settings.apsMediationNetwork);
            partner->SetUseGeoLocation(true);
        }
    }
    // The delay and the order are copied before the first wait, so the loop below does not depend
    // on settings that may be replaced meanwhile.
    const float delay = settings.adInitializationDelay;
    const auto order = static_cast<unsigned>(settings.adInitializationOrder);
    // Unpacks three 2-bit indices. For Inter_Reward_Banner, 161 >> 7 gives 1, (161 >> 4) & 3 gives
    // 2 and (161 >> 1) & 3 gives 0: interstitial, rewarded, banner.
    const auto steps = std::to_array<std::pair<unsigned, const char*>>({
        {(order >> 7) & 3U, "First Ad type: "},
        {(order >> 4) & 3U, "Second Ad Type: "},
        {(order >> 1) & 3U, "Third Ad Type: "},
    });
    static_assert(std::tuple_size_v<decltype(steps)> == kAdFormatCount, "the packed order names every format once");
    for (const auto& [index, label] : steps) {
        // Two bits can also hold 3, which would read past the end of kAdFormats.
        if (index >= kAdFormatCount) continue;  // not a format: the packed order is damaged
        // Only a format that was really made costs a wait; a skipped one leads straight to the
        // next.
        if (CreateFormat(kAdFormats[index])) {
            KestruneLogger::Info(std::string(label) + std::string(kAdFormats[index].creationName));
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
    // Raised even if no format was created: it says that the loader has finished, not that ads are
    // available.
    Events().onInitialized.Invoke();
    // Dropping the handlers keeps a second loader run from calling them again.
    Events().onInitialized.Clear();
}

void StartLoader() { MainThreadDispatcher::Instance().StartRoutine(InitializeAdTypes()); }

}  // namespace

void AdsManager::Initialize(AdType activeAdTypes) {
    State& s = S();
    // The request flag is set even when settings are still missing, so a repeated call is refused
    // and PrepareManager() is the way to resume.
    if (s.isInitializeRequested) {
        KestruneLogger::Warn("AdsManager is already initializing or initialized!");
        return;
    }
    s.isInitializeRequested = true;
    KestruneLogger::Info("Initializing AdsManager..");
    // Must be set before the loader starts, because CreateFormat() reads it.
    s.activeAdTypes = activeAdTypes;
    StartLoader();
}

void AdsManager::PrepareManager() {
    KestruneLogger::Info("Preparing Ads Manager");
    // Does nothing but log until the game has asked for ads through Initialize().
    if (S().isInitializeRequested) StartLoader();
}

// Tells whether the formats are wanted, not whether they exist. A combined value needs all its
// bits: with 3 active (banner and interstitial), asking for 5 (banner and rewarded) gives 3 & 5 =
// 1, so false.
bool AdsManager::IsAdTypeActive(AdType adType) { return HasAll(S().activeAdTypes, adType); }

bool AdsManager::IsInterstitialReady() {
    Interstitial* ad = Guarded<Interstitial>(
        "IsInterstitialReady is called but interstitial ad is not created or has been destroyed - AD UNIT ID: ");
    return ad && ad->IsReady();
}

float AdsManager::GetTimeUntilNextInterstitial() {
    Interstitial* ad = Guarded<Interstitial>(
        "GetTimeUntilNextInterstitial is called but interstitial ad is not created or has been destroyed - AD UNIT "
        "ID: ");
    // The 0 for a missing interstitial does not mean that one may be shown now; ask IsOnInterval()
    // for that.
    return ad ? ad->GetTimeUntilNextInterstitial() : 0.0f;
}

bool AdsManager::IsOnInterval() {
    // Uses the quiet lookup, so a missing interstitial gives false without a log line.
    Interstitial* ad = Existing<Interstitial>();
    return ad && ad->IsOnInterval();
}

bool AdsManager::ShowInterstitial() {
    Interstitial* ad = Guarded<Interstitial>(
        "ShowInterstitial is called but interstitial ad is not created or has been destroyed - AD UNIT ID: ");
    return ad && ad->Show();
}

bool AdsManager::IsRewardedReady() {
    Rewarded* ad =
        Guarded<Rewarded>("IsRewardedReady is called but rewarded ad is not created or has been destroyed - AD UNIT ID: ");
    return ad && ad->IsReady();
}

bool AdsManager::ShowRewarded(std::function<void()> rewardCallback) {
    Rewarded* ad = Guarded<Rewarded>(
        "ShowRewarded is called but rewarded ad is not created or has been destroyed! - AD UNIT ID: ");
    if (!ad) return false;
    // Refused before SetReward(), so an empty callback does not replace a reward that is still
    // pending.
    if (!rewardCallback) {
        KestruneLogger::Warn("Rewarding callback is not set properly!");
        return false;
    }
    // The reward has to be in place before the show is requested.
    ad->SetReward(std::move(rewardCallback));
    return ad->Show();
}

bool AdsManager::IsBannerDisplayed() {
    Banner* ad =
        Guarded<Banner>("IsBannerDisplayed is called but banner ad is not created or has been destroyed - AD UNIT ID: ");
    return ad && ad->IsDisplayed();
}

bool AdsManager::IsBannerReady() {
    Banner* ad =
        Guarded<Banner>("IsBannerReady is called but banner ad is not created or has been destroyed - AD UNIT ID: ");
    return ad && ad->IsReady();
}

// The wish is written to the settings only while there is no banner; an existing one is shown
// directly.
void AdsManager::ShowBanner() {
    if (Banner* ad = Guarded<Banner>("ShowBanner is called but banner ad is not created or has been destroyed - AD "
                                     "UNIT ID: ",
                                     [] { RememberBannerShown(true); })) {
        ad->Show();
    }
}

void AdsManager::HideBanner() {
    if (Banner* ad = Guarded<Banner>("HideBanner is called but banner ad is not created or has been destroyed - AD "
                                     "UNIT ID: ",
                                     [] { RememberBannerShown(false); })) {
        ad->Hide();
    }
}

bool AdsManager::ShowPlayOn() {
    PlayOn* ad = Guarded<PlayOn>("ShowPlayOn is called but PlayOn is not created or has been destroyed");
    // A PlayOn that exists but is not ready gives false without being asked to show.
    return ad && ad->IsReady() && ad->Show();
}

void AdsManager::HidePlayOn() {
    PlayOn* ad = Guarded<PlayOn>("HidePlayOn is called but PlayOn is not created or has been destroyed");
    if (ad && ad->IsReady()) ad->Hide();
}

bool AdsManager::IsPlayOnReady() {
    PlayOn* ad = Guarded<PlayOn>("IsPlayOnReady is called but PlayOn is not created or has been destroyed");
    return ad && ad->IsReady();
}

bool AdsManager::LinkLogoToRectTransform(PlayOnLogoPosition position, engine::RectTransform& rect,
                                         engine::Canvas& canvas) {
    PlayOn* ad = Existing<PlayOn>();
    return ad && ad->LinkLogoToRectTransform(position, rect, canvas);
}

bool AdsManager::InitializeAdverty(engine::Camera* mainCamera) {
    const AdSettings* settings = KestruneSettings::GetAdSettings();
    // When the loader is set to start Adverty itself, a manual start is refused, whether or not
    // the loader has got that far.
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
    // Tested first because the log line below reads the camera's object name.
    if (mainCamera == nullptr) {
        KestruneLogger::Error("Cannot set null as a Adverty main camera!");
        return;
    }
    KestruneLogger::Info(mainCamera->GetGameObject().Name() + " is set to Adverty main camera");
    // Goes through the running Adverty when there is one, otherwise straight to the billboard
    // network if that is wired in.
    if (S().adverty) {
        S().adverty->SetMainCamera(mainCamera);
    } else if (BillboardNetwork* network = Outside().billboard) {
        network->SetMainCamera(mainCamera);
    }
}

void AdsManager::DisableAdType(AdType adType) {
    // Each bit is tested alone, so a combined value disables several formats: 5 takes the banner
    // and the rewarded format and leaves the interstitial.
    if (HasAll(adType, AdType::Banner)) DisableBanner();
    if (HasAll(adType, AdType::Rewarded)) DisableRewarded();
    if (HasAll(adType, AdType::Interstitial)) DisableInterstitial();
}

void AdsManager::DisableBanner() { DisableFormat(AdFormat::Banner); }
void AdsManager::DisableInterstitial() { DisableFormat(AdFormat::Interstitial); }
void AdsManager::DisableRewarded() { DisableFormat(AdFormat::Rewarded); }

HandlerList<>& AdsManager::OnInitialized() { return Events().onInitialized; }
HandlerList<>& AdsManager::OnRewardedAdLoaded() { return Events().onRewardedAdLoaded; }
// These lists are reached through static functions, so subscribing does not need an existing
// format.
HandlerList<>& AdsManager::OnBeforeInterstitial() { return Interstitial::OnBeforeShow(); }
HandlerList<>& AdsManager::OnAfterInterstitial() { return Interstitial::OnAfterShow(); }
HandlerList<>& AdsManager::OnBeforeRewarded() { return Rewarded::OnBeforeShow(); }
HandlerList<>& AdsManager::OnAfterRewarded() { return Rewarded::OnAfterShow(); }

// The manager keeps ownership: a returned pointer is null when the format is missing and dangles
// once the format is disabled.
Interstitial* AdsManager::GetInterstitial() { return Existing<Interstitial>(); }
Rewarded* AdsManager::GetRewarded() { return Existing<Rewarded>(); }
Banner* AdsManager::GetBanner() { return Existing<Banner>(); }
PlayOn* AdsManager::GetPlayOn() { return Existing<PlayOn>(); }
bool AdsManager::HasAdverty() { return static_cast<bool>(S().adverty); }

}  // namespace Ostrevan
