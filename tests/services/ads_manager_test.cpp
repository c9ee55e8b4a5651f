/*
 * Runs the ads facade against the sandbox ad network and checks when formats come into being, what
 * calls answer before that, and what remains after a format is disabled. A test prepares settings,
 * starts the service layer, steps simulated frames past the network's start, then reads the
 * facade, the captured log or the sandbox's counters. Settings have to be complete before the
 * start. Tests that start the layer more than once end the running one or take a fresh sandbox
 * first.
 */
#include <functional>
#include <map>

#include "services/ads/ad_formats.h"
#include "services/ads/ads_manager.h"
#include "services/ads/banner.h"
#include "services/ads/interstitial.h"
#include "services/ads/mediation_events.h"
#include "services/ads/play_on.h"
#include "services/ads/rewarded.h"
#include "services/core/kestrune.h"
#include "services_fixture.h"

namespace Ostrevan {
namespace {

using testing_support::FullSettings;
using testing_support::ServicesTest;

class AdsTest : public ServicesTest {
protected:
    // Starts the layer and runs until the mediation service is ready and the
    // loader has begun.
    void StartAds(const KestruneSettings& settings = FullSettings()) {
        Start(settings);
        // One frame beyond the network's start time, so that the loader has begun when the start
        // is noted below.
        StepSeconds(sandbox::SandboxAdNetwork::kSdkStartSeconds + 1.0 / 60.0);
        ASSERT_TRUE(Kestrune::isInitialized());
        loaderStart = Now();
    }

    // Seconds after the loader's start at which each format first existed.
    std::map<std::string, double> CreationTimes(double seconds) {
        // Polls once per frame and keeps the first sighting of each name. Looking comes before
        // stepping, so a format that already exists on entry is noted at about 0. A format that
        // never appears has no entry, which lets callers test for absence with count().
        std::map<std::string, double> times;
        bool initialized = false;
        AdsManager::OnInitialized().Add([&] { initialized = true; });
        const auto note = [&](const char* name, bool exists) {
            if (exists && !times.count(name)) times[name] = Now() - loaderStart;
        };
        // The bound is inclusive: 3 seconds gives 181 looks, the last one after 180 steps.
        for (int frame = 0; frame <= static_cast<int>(seconds * 60); ++frame) {
            note("banner", AdsManager::GetBanner() != nullptr);
            note("interstitial", AdsManager::GetInterstitial() != nullptr);
            note("rewarded", AdsManager::GetRewarded() != nullptr);
            note("playon", AdsManager::GetPlayOn() != nullptr);
            note("adverty", AdsManager::HasAdverty());
            note("initialized", initialized);
            Step();
        }
        return times;
    }

    // For a second start in one test: a fresh layer on the same sandbox.
    void StartAdsAgain(const KestruneSettings& settings) {
        // The settings and the outside services must be in place before StartServiceLayer().
        // Callers run EndServiceLayer() first, so two layers don't overlap.
        KestruneSettings::Use(settings);
        InstallOutsideServices(sandbox->Wiring(sandbox::SandboxServices::TestKeys(), "com.mergelane.game"));
        // The world outlives the layer, so the sandbox is attached again just when it is no longer
        // found there.
        if (world.Find("SandboxServices") == nullptr) sandbox->AttachTo(world);
        StartServiceLayer();
        StepSeconds(sandbox::SandboxAdNetwork::kSdkStartSeconds + 1.0 / 60.0);
        ASSERT_TRUE(Kestrune::isInitialized());
        loaderStart = Now();
    }

    // Zero point for the creation times, in the clock of Now(). Both start helpers set it after
    // stepping past the network's start.
    double loaderStart = 0.0;
};

// Expected times are seconds after loaderStart, keyed by the names that CreationTimes() records.
struct OrderCase {
    AdInitializationOrder order;
    float delay;
    std::map<std::string, double> expected;
};

// Each format comes one delay after the one before it. With a delay of 2 the three configured
// formats come at 0, 2 and 4, PlayOn at 6 and Adverty at 8. The initialized event shares Adverty's
// time, as no further delay follows the last format.
TEST_F(AdsTest, FormatsAreCreatedInTheConfiguredOrderWithTheDelay) {
    const OrderCase cases[] = {
        {AdInitializationOrder::Banner_Inter_Reward, 2.0f,
         {{"banner", 0}, {"interstitial", 2}, {"rewarded", 4}, {"playon", 6}, {"adverty", 8}, {"initialized", 8}}},
        {AdInitializationOrder::Reward_Inter_Banner, 1.0f,
         {{"rewarded", 0}, {"interstitial", 1}, {"banner", 2}, {"playon", 3}, {"adverty", 4}, {"initialized", 4}}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.order));
        EndServiceLayer();
        KestruneSettings settings = FullSettings();
        settings.adSettings.adInitializationOrder = c.order;
        settings.adSettings.adInitializationDelay = c.delay;
        StartAdsAgain(settings);
        // Four delays reach the last creation, and the extra second leaves room for it: a delay of
        // 2 watches for 9 seconds, past the 8 where the sequence ends.
        const auto times = CreationTimes(c.delay * 4 + 1);
        // Equal sizes are required first, because at() below throws for a name that was not
        // recorded.
        ASSERT_EQ(times.size(), c.expected.size());
        for (const auto& [name, at] : c.expected) EXPECT_NEAR(times.at(name), at, 0.05) << name;
    }
}

TEST_F(AdsTest, AnEmptyIdSkipsItsFormatWithoutAWait) {
    KestruneSettings settings = FullSettings();
    settings.adSettings.adInitializationOrder = AdInitializationOrder::Inter_Banner_Reward;
    settings.adSettings.AOS_BN_AdUnitID.clear();
    StartAds(settings);
    const auto times = CreationTimes(3);
    EXPECT_NEAR(times.at("interstitial"), 0, 0.05);
    // Rewarded is third in this order yet arrives at 2 seconds, just one delay after the
    // interstitial: the skipped banner used up no delay of its own.
    EXPECT_NEAR(times.at("rewarded"), 2, 0.05);
    EXPECT_FALSE(times.count("banner"));
    // The later comparisons only order the indexes, so the first line's presence is checked
    // separately.
    const int first = LogIndex("[KESTRUNE][INFO] First Ad type: CreateInterstitial");
    const int skip = LogIndex("[KESTRUNE][INFO] Skipping banner initialization");
    const int third = LogIndex("[KESTRUNE][INFO] Third Ad Type: CreateRewarded");
    EXPECT_GE(first, 0);
    EXPECT_LT(first, skip);
    EXPECT_LT(skip, third);
    // The skip line stands in place of the second slot's usual line, while the third slot keeps
    // its own number.
    EXPECT_EQ(CountLog("Second Ad Type"), 0);
}

struct MissingCase {
    const char* name;
    std::function<bool()> call;  // answers the facade's result as a bool
    const char* line;
};

// With initializeOnLoad off the layer is running but no format has been made. Neutral means false,
// or 0 for the time question; HidePlayOn has no result, so its entry supplies false itself and
// just the log line is tested.
TEST_F(AdsTest, EveryCallOnAMissingFormatLogsAndAnswersNeutral) {
    KestruneSettings settings = FullSettings();
    settings.adSettings.initializeOnLoad = false;
    StartAds(settings);
    const MissingCase cases[] = {
        {"IsInterstitialReady", [] { return AdsManager::IsInterstitialReady(); },
         "IsInterstitialReady is called but interstitial ad is not created or has been destroyed - AD UNIT ID: "
         "test-interstitial"},
        {"GetTimeUntilNextInterstitial", [] { return AdsManager::GetTimeUntilNextInterstitial() != 0.0f; },
         "GetTimeUntilNextInterstitial is called but interstitial ad is not created or has been destroyed - AD UNIT "
         "ID: test-interstitial"},
        {"ShowInterstitial", [] { return AdsManager::ShowInterstitial(); },
         "ShowInterstitial is called but interstitial ad is not created or has been destroyed - AD UNIT ID: "
         "test-interstitial"},
        {"IsRewardedReady", [] { return AdsManager::IsRewardedReady(); },
         "IsRewardedReady is called but rewarded ad is not created or has been destroyed - AD UNIT ID: test-rewarded"},
        {"ShowRewarded", [] { return AdsManager::ShowRewarded([] {}); },
         "ShowRewarded is called but rewarded ad is not created or has been destroyed! - AD UNIT ID: test-rewarded"},
        {"IsBannerDisplayed", [] { return AdsManager::IsBannerDisplayed(); },
         "IsBannerDisplayed is called but banner ad is not created or has been destroyed - AD UNIT ID: test-banner"},
        {"IsBannerReady", [] { return AdsManager::IsBannerReady(); },
         "IsBannerReady is called but banner ad is not created or has been destroyed - AD UNIT ID: test-banner"},
        {"ShowPlayOn", [] { return AdsManager::ShowPlayOn(); },
         "ShowPlayOn is called but PlayOn is not created or has been destroyed"},
        {"IsPlayOnReady", [] { return AdsManager::IsPlayOnReady(); },
         "IsPlayOnReady is called but PlayOn is not created or has been destroyed"},
        {"HidePlayOn", [] { AdsManager::HidePlayOn(); return false; },
         "HidePlayOn is called but PlayOn is not created or has been destroyed"},
    };
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.call());
        // Exactly one line per call. The prefix in front of the text ties the match to the start
        // of the message, so one call's name can't match in the middle of another's line.
        EXPECT_EQ(CountLog(std::string("[KESTRUNE][INFO] ") + c.line), 1);
    }
    // No log for the interval question.
    EXPECT_FALSE(AdsManager::IsOnInterval());
    EXPECT_EQ(CountLog("IsOnInterval"), 0);
}

TEST_F(AdsTest, BannerWishBeforeTheBannerExistsIsKeptForItsCreation) {
    // The showing pass hides first and then shows, so it also proves that the latest wish wins
    // over an earlier one.
    for (bool show : {false, true}) {
        SCOPED_TRACE(show);
        EndServiceLayer();
        KestruneSettings settings = FullSettings();
        settings.adSettings.initializeOnLoad = false;
        StartAdsAgain(settings);
        if (show) {
            AdsManager::HideBanner();
            AdsManager::ShowBanner();
        } else {
            AdsManager::HideBanner();
        }
        AdsManager::Initialize(AdType::All);
        Step();
        ASSERT_NE(AdsManager::GetBanner(), nullptr);
        // The displayed flag follows the layer's own calls, loaded or not.
        EXPECT_EQ(AdsManager::IsBannerDisplayed(), show);
    }
}

// A disable that comes before creation is not remembered: the type stays active and the later
// Initialize() still makes the formats. Once they exist, the same call removes them in the order
// banner, rewarded, interstitial.
TEST_F(AdsTest, DisablingBeforeCreationChangesNothingAndAfterItDisposesInOrder) {
    KestruneSettings settings = FullSettings();
    settings.adSettings.initializeOnLoad = false;
    StartAds(settings);
    AdsManager::DisableAdType(AdType::All);
    EXPECT_TRUE(AdsManager::IsAdTypeActive(AdType::All));
    AdsManager::Initialize(AdType::All);
    StepSeconds(8.5);
    ASSERT_NE(AdsManager::GetRewarded(), nullptr);
    // Cleared so that the indexes and counts below cover the disposal and the second loader run,
    // not the creation before them.
    engine::Log::ClearCapture();
    AdsManager::DisableAdType(AdType::All);
    EXPECT_EQ(AdsManager::GetBanner(), nullptr);
    EXPECT_EQ(AdsManager::GetRewarded(), nullptr);
    EXPECT_EQ(AdsManager::GetInterstitial(), nullptr);
    EXPECT_FALSE(AdsManager::IsAdTypeActive(AdType::Banner));
    const int banner = LogIndex("Disposing Banner Ad");
    const int rewarded = LogIndex("Disposing Rewarded Ad");
    const int interstitial = LogIndex("Disposing Interstitial Ad");
    EXPECT_GE(banner, 0);
    EXPECT_LT(banner, rewarded);
    EXPECT_LT(rewarded, interstitial);
    EXPECT_FALSE(sandbox->Ads().BannerShown());
    // A second loader run skips the disabled formats with their lines.
    AdsManager::PrepareManager();
    EXPECT_EQ(CountLog("Skipping banner initialization"), 1);
    // PlayOn outlives DisableAdType(AdType::All), so the second run reports it as already there
    // instead of making another.
    EXPECT_EQ(CountLog("PlayOn is already initialized!"), 1);
}

// Listeners are added while the formats still exist, then the formats are disabled and the
// network's notifications are raised by hand. Counters that stay at 0 show that a disposed format
// no longer passes anything on, including the reward it was holding.
TEST_F(AdsTest, ADisabledFormatHearsNoMoreNotifications) {
    StartAds();
    StepSeconds(8.5);
    ASSERT_NE(AdsManager::GetRewarded(), nullptr);
    int afterShows = 0, rewardedLoads = 0, rewards = 0;
    AdsManager::OnAfterInterstitial().Add([&] { ++afterShows; });
    AdsManager::OnAfterRewarded().Add([&] { ++afterShows; });
    AdsManager::OnRewardedAdLoaded().Add([&] { ++rewardedLoads; });
    AdsManager::GetRewarded()->SetReward([&] { ++rewards; });
    AdsManager::DisableAdType(AdType::All);
    // Sampled after the disabling, so any later difference would be a load asked for by a format
    // that is gone.
    const int loads = sandbox->Ads().Counters().loads;
    for (const AdFormatRow& format : kAdFormats) {
        auto& events = MediationEvents::For(format.kind);
        // The row holds a pointer to a member function of the ad settings; calling it gives the
        // unit ID for that format. Using the real ID matters, as a notification for an unknown
        // unit could be ignored for that reason alone.
        const std::string unit = (FullSettings().adSettings.*format.unitId)();
        events.loaded.Invoke(unit, {});
        events.loadFailed.Invoke(unit, {});
        events.displayFailed.Invoke(unit, {}, {});
        events.hidden.Invoke(unit, {});
    }
    MediationEvents::RewardReceived().Invoke("test-rewarded", {"coins", 1}, {});
    StepSeconds(80);  // past every retry wait a failed load would start
    EXPECT_EQ(afterShows, 0);
    EXPECT_EQ(rewardedLoads, 0);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(sandbox->Ads().Counters().loads, loads);
    EXPECT_EQ(CountLog("Banner ad failed to load"), 0);
}

TEST_F(AdsTest, TheBiddingPartnerIsToldTheMediationServiceTheSettingsName) {
    for (const std::string network : {"test-mediation", ""}) {
        SCOPED_TRACE(network);
        // Taken anew on each pass, so that the partner's state read below comes from this start
        // and not the previous one.
        FreshSandbox();
        KestruneSettings settings = FullSettings();
        settings.adSettings.AOS_APS_AppID = "test-app";
        settings.adSettings.apsMediationNetwork = network;
        StartAds(settings);
        Step();
        EXPECT_TRUE(sandbox->HeaderBidding().Started());
        EXPECT_EQ(sandbox->HeaderBidding().MediationNetwork(), network);
    }
}

// A null callback is refused before anything is shown. The reward set earlier must survive, so a
// mistaken call doesn't cost the player one that is still pending.
TEST_F(AdsTest, ShowRewardedWithoutACallbackKeepsThePendingReward) {
    StartAds();
    StepSeconds(5);
    Rewarded* rewarded = AdsManager::GetRewarded();
    ASSERT_NE(rewarded, nullptr);
    rewarded->SetReward([] {});
    // False here comes from the missing callback, which the warning below confirms; an ad that was
    // not loaded would answer false as well.
    EXPECT_FALSE(AdsManager::ShowRewarded(nullptr));
    EXPECT_EQ(CountLog("[KESTRUNE][WARN] Rewarding callback is not set properly!"), 1);
    EXPECT_TRUE(rewarded->HasPendingReward());
    EXPECT_FALSE(sandbox->Ads().Showing());
}

}  // namespace
}  // namespace Ostrevan
