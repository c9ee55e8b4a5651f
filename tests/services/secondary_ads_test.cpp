/*
 * The audio-logo and billboard ad networks are driven through AdsManager, with sandbox networks
 * standing behind it. StartPlayOn brings the whole layer up first, as the PlayOn unit exists only
 * after the ads have started. From there the tests raise closed interstitials or app lifecycle
 * events and read the result from the sandbox networks, the service log and the captured log
 * lines.
 */
#include <algorithm>

#include "ads_fixture.h"
#include "engine/lifecycle/app_lifecycle.h"
#include "services/ads/mediation_events.h"
#include "services/ads/play_on.h"
#include "services/outside/ad_mediation.h"

namespace Ostrevan {
namespace {

using testing_support::FullSettings;
using testing_support::ServicesTest;

class PlayOnTest : public ServicesTest {
protected:
    // The zero delay lets the ads start within the one second stepped here. Flush then settles
    // what the sandbox still has under way, and two more frames let the game take up the results
    // before the unit is asked for.
    void StartPlayOn(int count, bool automatic = true) {
        KestruneSettings settings = FullSettings();
        settings.adSettings.adInitializationDelay = 0.0f;
        settings.adSettings.playOnInterstitialCount = count;
        settings.adSettings.showPlayOnAfterInterstitial = automatic;
        Start(settings);
        StepSeconds(1.0);
        sandbox->Flush();
        Step(2);
        ASSERT_NE(AdsManager::GetPlayOn(), nullptr);
    }
    // An interstitial closed, as the mediation service reports it.
    void InterstitialHidden() {
        MediationEvents::For(AdFormat::Interstitial).hidden.Invoke("test-interstitial", AdInfo{});
    }
};

TEST_F(PlayOnTest, AutomaticShowsFollowEveryThirdClosedInterstitialAndAMissedTurnShifts) {
    StartPlayOn(3);
    std::vector<int> shownAfter;
    // With a count of 3 the first closing shows an ad and the next is due at 4. None is available
    // then, so the turn stays open and closing 5 takes it; counting restarts there, which makes 8
    // the next one. Without the shift the result would be 1, 4, 7.
    for (int closed = 1; closed <= 8; ++closed) {
        sandbox->AudioLogo().SetAdAvailable(closed != 4);
        const int before = sandbox->AudioLogo().Shows();
        InterstitialHidden();
        if (sandbox->AudioLogo().Shows() != before) shownAfter.push_back(closed);
    }
    EXPECT_EQ(shownAfter, (std::vector<int>{1, 5, 8}));
    EXPECT_EQ(CountLog("[KESTRUNE][INFO] PlayOn Ad Unit is not available yet"), 1);
}

TEST_F(PlayOnTest, AManualShowIsRefusedWhileTheAutomaticShowIsConfigured) {
    StartPlayOn(2);
    EXPECT_FALSE(AdsManager::ShowPlayOn());
    EXPECT_EQ(CountLog("[KESTRUNE][WARN] PlayOn is set to show after 2. Do you really want to manually show PlayOn?"), 1);
    EXPECT_EQ(sandbox->AudioLogo().Shows(), 0);
}

TEST_F(PlayOnTest, WithoutTheAutomaticShowTheGameShowsItAndItsRevenueGoesPerImpression) {
    StartPlayOn(2, /*automatic=*/false);
    EXPECT_TRUE(AdsManager::IsPlayOnReady());
    EXPECT_TRUE(AdsManager::ShowPlayOn());
    // With the automatic show off, a closed interstitial must not add a second show to the manual
    // one.
    InterstitialHidden();
    EXPECT_EQ(sandbox->AudioLogo().Shows(), 1);
    sandbox->Flush();
    Step();
    const auto events = sandbox->Log().Since(0);
    // Searched for by content, as starting the layer has put other services' events in the same
    // log.
    const auto revenue = std::find_if(events.begin(), events.end(), [](const auto& e) {
        return e["service"] == "attribution" && e["name"] == "ad_revenue" && e["params"]["platform"] == "odeeo";
    });
    ASSERT_NE(revenue, events.end());
    // The network reports per thousand impressions.
    EXPECT_DOUBLE_EQ((*revenue)["params"]["amount"].get<double>(), 0.0025);
    EXPECT_EQ((*revenue)["params"]["currency"], "USD");
}

TEST_F(PlayOnTest, EachPauseAndResumeOfTheAppIsLoggedAndHandedToTheNetwork) {
    StartPlayOn(2);
    engine::AppLifecycle& life = world.System<engine::AppLifecycle>();
    life.Report(engine::AppEvent::FocusLost);
    EXPECT_TRUE(sandbox->AudioLogo().Paused());
    EXPECT_EQ(CountLog("[KESTRUNE][INFO] PlayOn OnApplicationPause(True)"), 1);
    // Minimised as well: still one pause.
    life.Report(engine::AppEvent::Minimised);
    // Lost focus and minimising are separate reasons to be paused. Regaining focus lifts one of
    // them, so the network stays paused until the window is restored too.
    life.Report(engine::AppEvent::FocusGained);
    EXPECT_TRUE(sandbox->AudioLogo().Paused());
    life.Report(engine::AppEvent::Restored);
    EXPECT_FALSE(sandbox->AudioLogo().Paused());
    EXPECT_EQ(CountLog("[KESTRUNE][INFO] PlayOn OnApplicationPause(True)"), 1);
    EXPECT_EQ(CountLog("[KESTRUNE][INFO] PlayOn OnApplicationPause(False)"), 1);
}

TEST_F(PlayOnTest, TheAudioLogoAndBillboardNetworksGetTheConsent) {
    StartPlayOn(2);
    EXPECT_TRUE(sandbox->AudioLogo().PrivacyHandedOver());
    EXPECT_FALSE(sandbox->AudioLogo().DoNotSell());
    // The string that goes with granted consent, in step with DoNotSell() being false.
    EXPECT_EQ(sandbox->AudioLogo().UsPrivacy(), "1YNN");
    EXPECT_TRUE(sandbox->Billboard().Running());
    EXPECT_FALSE(sandbox->Billboard().RestrictUserData());
    EXPECT_EQ(sandbox->Billboard().UserData().usPrivacy, "1YNN");
}

TEST_F(PlayOnTest, TheBillboardNetworkIsStartedOnceAndItsCameraChanged) {
    StartPlayOn(2);
    // StartPlayOn has already started the network, so a further start is turned down with a
    // message.
    EXPECT_FALSE(AdsManager::InitializeAdverty(nullptr));
    EXPECT_EQ(CountLog("Adverty was initialized upon Awake!"), 1);
    AdsManager::ChangeAdvertyCamera(nullptr);
    EXPECT_EQ(CountLog("[KESTRUNE][ERROR] Cannot set null as a Adverty main camera!"), 1);
}

}  // namespace
}  // namespace Ostrevan
