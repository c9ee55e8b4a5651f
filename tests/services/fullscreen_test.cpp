#include <string>
#include <vector>

#include "ads_fixture.h"
#include "services/ads/interstitial.h"
#include "services/ads/mediation_events.h"
#include "services/ads/rewarded.h"

namespace Ostrevan {
namespace {

using testing_support::FullSettings;
using testing_support::FullscreenTest;

TEST_F(FullscreenTest, FailedLoadsWaitTwentyFiveFiftySeventyFiveThenSeventyFive) {
    sandbox->Ads().Configure({.fill = true, .loadFail = true, .loadSeconds = 0.0});
    KestruneSettings settings = FullSettings();
    settings.adSettings.AOS_RV_AdUnitID.clear();
    StartFullscreen(settings);
    // Loads start at the format's creation; record when each later one is asked.
    std::vector<double> loads;
    int seen = sandbox->Ads().Counters().loads;
    const auto record = [&] {
        if (sandbox->Ads().Counters().loads != seen) {
            seen = sandbox->Ads().Counters().loads;
            loads.push_back(Now());
        }
    };
    const double start = Now();
    for (int frame = 0; frame < 60 * 320; ++frame) {
        Step();
        record();
    }
    // The first retry follows the failed load made at creation, a few frames before `start`.
    ASSERT_GE(loads.size(), 5U);
    EXPECT_NEAR(loads[0] - start, 25, 0.2);
    const double expected[] = {50, 75, 75, 75};
    for (std::size_t i = 0; i < 4; ++i) {
        // One frame passes between a load and its failure.
        EXPECT_NEAR(loads[i + 1] - loads[i], expected[i] + 1.0 / 60.0, 0.01) << "retry " << i + 1;
    }

    // A success in between starts the count again.
    sandbox->Ads().Configure({.fill = true, .loadFail = false, .loadSeconds = 0.0});
    ASSERT_TRUE(RunUntil([] { return AdsManager::IsInterstitialReady(); }, 80));
    EXPECT_EQ(AdsManager::GetInterstitial()->RetryAttempt(), 0);
}

TEST_F(FullscreenTest, TheIntervalHoldsTheNextInterstitialBack) {
    StartFullscreen();
    ASSERT_TRUE(RunUntil([] { return AdsManager::IsInterstitialReady(); }, 2));
    // The timestamp starts at 0: the first one waits for the interval from the app's start.
    EXPECT_NEAR(AdsManager::GetTimeUntilNextInterstitial(), 30.0 - Now(), 0.01);
    EXPECT_FALSE(AdsManager::IsOnInterval());
    StepSeconds(30);
    ASSERT_TRUE(AdsManager::IsOnInterval());
    int after = 0;
    AdsManager::OnAfterInterstitial().Add([&] { ++after; });
    ASSERT_TRUE(AdsManager::ShowInterstitial());
    EXPECT_EQ(sandbox->Ads().Showing(), AdFormat::Interstitial);
    ASSERT_TRUE(sandbox->Ads().Finish(false));
    Step();
    EXPECT_EQ(after, 1);
    ASSERT_TRUE(RunUntil([] { return AdsManager::IsInterstitialReady(); }, 2));

    StepSeconds(10);
    engine::Log::ClearCapture();
    EXPECT_FALSE(AdsManager::IsOnInterval());
    EXPECT_FALSE(AdsManager::ShowInterstitial());
    EXPECT_EQ(CountLog("You are trying to show interstitial ad too frequently.\nPlease wait 19."), 1);
    StepSeconds(20);
    EXPECT_TRUE(AdsManager::IsOnInterval());
}

TEST_F(FullscreenTest, ARewardedVideoRestartsTheIntervalOnlyWhenConfigured) {
    for (bool reset : {true, false}) {
        SCOPED_TRACE(reset);
        EndServiceLayer();
        KestruneSettings settings = FullSettings();
        settings.adSettings.resetTimerOnRewarded = reset;
        StartFullscreen(settings);
        StepSeconds(31);
        ASSERT_TRUE(AdsManager::IsOnInterval());
        ASSERT_TRUE(AdsManager::ShowRewarded([] {}));
        sandbox->Ads().Finish(true);
        Step();
        EXPECT_EQ(AdsManager::IsOnInterval(), !reset);
        StepSeconds(30);
        EXPECT_TRUE(AdsManager::IsOnInterval());
    }
}

TEST_F(FullscreenTest, ARewardIsPaidOnlyWhenEarnedAndAtMostOncePerRequest) {
    StartFullscreen();
    ASSERT_TRUE(RunUntil([] { return AdsManager::IsRewardedReady(); }, 2));
    int first = 0, second = 0, after = 0;
    AdsManager::OnAfterRewarded().Add([&] { ++after; });

    // Closed early: nothing paid; the next request replaces the pending one.
    ASSERT_TRUE(AdsManager::ShowRewarded([&] { ++first; }));
    sandbox->Ads().Finish(false);
    Step();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(after, 1);
    ASSERT_TRUE(RunUntil([] { return AdsManager::IsRewardedReady(); }, 2));
    ASSERT_TRUE(AdsManager::ShowRewarded([&] { ++second; }));
    sandbox->Ads().Finish(true);
    Step();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // A repeated reward notification for the same show pays nothing more.
    sandbox->Ads().SetListener(&MediationEvents::Listener());
    MediationEvents::Listener().OnAdReceivedReward("test-rewarded", {"coins", 1}, {});
    Step();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(after, 2);
}

TEST_F(FullscreenTest, AShowWithNothingLoadedAnswersFalseAndAsksForALoad) {
    sandbox->Ads().Configure({.fill = true, .loadSeconds = 10.0});
    StartFullscreen();
    const int loads = sandbox->Ads().Counters().loads;
    EXPECT_FALSE(AdsManager::ShowRewarded([] {}));
    EXPECT_EQ(CountLog("[KESTRUNE][INFO] Rewarded ad is not loaded yet"), 1);
    // The load under way is not started twice.
    EXPECT_EQ(sandbox->Ads().Counters().loads, loads);
}

TEST_F(FullscreenTest, AFailedBidStillLoadsAtTheMediationService) {
    KestruneSettings settings = FullSettings();
    settings.adSettings.AOS_APS_AppID = "test-app";
    settings.adSettings.AOS_APS_IS_SlotID = "test-slot-is";
    settings.adSettings.AOS_APS_RV_SlotID = "test-slot-rv";
    sandbox->HeaderBidding().SetFailBids(true);
    StartFullscreen(settings);
    ASSERT_TRUE(RunUntil([] { return AdsManager::IsInterstitialReady() && AdsManager::IsRewardedReady(); }, 2));
    EXPECT_TRUE(sandbox->HeaderBidding().Started());
    EXPECT_EQ(sandbox->HeaderBidding().Requests(), 2);
    EXPECT_EQ(sandbox->Ads().ExtraParameters("test-interstitial"),
              std::vector<std::string>{"amazon_ad_error=no bid"});
    EXPECT_EQ(sandbox->Ads().ExtraParameters("test-rewarded"), std::vector<std::string>{"amazon_ad_error=no bid"});
}

struct FaultCase {
    std::string name;
    sandbox::AdNetworkConfig config;
};

// Every combination of load failure, display failure, no fill and slow loads.
std::vector<FaultCase> FaultCases() {
    std::vector<FaultCase> cases;
    for (int bits = 0; bits < 16; ++bits) {
        const bool loadFail = bits & 1, displayFail = bits & 2, noFill = bits & 4, slow = bits & 8;
        const std::string name = std::string(loadFail ? "load failure " : "") + (displayFail ? "display failure " : "") +
                                 (noFill ? "no fill " : "") + (slow ? "slow loads" : "");
        cases.push_back({name.empty() ? "healthy" : name,
                         {.fill = !noFill, .loadFail = loadFail, .displayFail = displayFail,
                          .loadSeconds = slow ? 40.0 : 0.5}});
    }
    return cases;
}

// Whatever the network does, the game is never stuck waiting: every show
// asked for ends in an after-show event, and a reward is paid exactly when
// the video paid out.
TEST_F(FullscreenTest, NetworkFaultsNeverStallNorPayTwiceNorLoseAReward) {
    for (const FaultCase& c : FaultCases()) {
        SCOPED_TRACE(c.name);
        FreshSandbox();
        sandbox->Ads().Configure(c.config);
        const auto before = sandbox->Ads().Counters();
        // Rewarded videos every few seconds would otherwise hold every interstitial back.
        KestruneSettings settings = FullSettings();
        settings.adSettings.resetTimerOnRewarded = false;
        StartFullscreen(settings);
        int rewards = 0, afterRewarded = 0, afterInterstitial = 0, rewardedShows = 0, interstitialShows = 0;
        AdsManager::OnAfterRewarded().Add([&] { ++afterRewarded; });
        AdsManager::OnAfterInterstitial().Add([&] { ++afterInterstitial; });
        // Two minutes of a player asking for videos every few seconds and the
        // game asking for an interstitial between stages.
        for (int second = 0; second < 120; second += 4) {
            if (AdsManager::ShowRewarded([&] { ++rewards; })) {
                ++rewardedShows;
                // A player who watches to the end on even turns.
                if (sandbox->Ads().Showing()) sandbox->Ads().Finish(second % 8 == 0);
            }
            Step();
            if (AdsManager::IsOnInterval() && AdsManager::ShowInterstitial()) {
                ++interstitialShows;
                if (sandbox->Ads().Showing()) sandbox->Ads().Finish(false);
            }
            StepSeconds(4);
            EXPECT_FALSE(sandbox->Ads().Showing());
        }
        const auto& counters = sandbox->Ads().Counters();
        EXPECT_EQ(afterRewarded, rewardedShows);
        EXPECT_EQ(afterInterstitial, interstitialShows);
        EXPECT_EQ(rewards, counters.rewards - before.rewards);
        if (c.config.fill && !c.config.loadFail && !c.config.displayFail && c.config.loadSeconds < 1) {
            EXPECT_GT(rewards, 0);
            EXPECT_GT(interstitialShows, 0);
        }
        if (c.config.displayFail || !c.config.fill || c.config.loadFail) {
            EXPECT_EQ(rewards, 0);
        }
    }
}

}  // namespace
}  // namespace Ostrevan
