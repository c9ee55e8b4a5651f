/*
 * Plays the starter-pack offer through the running game: losses that open it, a stored end time
 * that counts down, and three videos that turn into one grant of coins and tokens. The fixture
 * fills the preference store before it starts the game, so an offer can begin from a save. Results
 * are read from the live flow, the widgets and the store, and restarts show what comes back from
 * the store alone. The last test checks only the conversions between time and text.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "game/core/managers.h"
#include "game/core/ui.h"
#include "game/data/data_manager.h"
#include "game/data/temp_item_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/starter_pack.h"
#include "game/ui/ui_starter_pack.h"
#include "flow_fixture.h"

namespace game {
namespace {

using namespace std::chrono_literals;
using testing_support::FlowTest;

class StarterPackTest : public FlowTest {
protected:
    // A running offer whose end is `left` from now, opened in the lobby.
    void StartOfferWith(std::chrono::seconds left) {
        // The keys have to be stored before Start, which brings the game up from them. A negative
        // left gives an offer that is already over.
        engine::Prefs::SetInt("Level", 5);
        engine::Prefs::SetInt("Tutorial_Done", 2);
        engine::Prefs::SetInt("ShowStarterPack", 1);
        // Half a second spare: the first frame runs before the countdown reads the clock.
        engine::Prefs::SetString("StarterEndTime",
                                 starter_pack::EncodeEndTime(engine::WallClock::Now() + left + 500ms));
        Start();
    }
    static std::vector<std::string> Popups() {
        std::vector<std::string> names;
        for (const UI_Popup* popup : Managers::UI().Popups()) names.push_back(popup->GetGameObject().Name());
        return names;
    }
    static UI_StarterPack* OpenPopup() {
        // Looks at the last popup of the list only. The cast gives null when that is another kind
        // of popup.
        const auto& popups = Managers::UI().Popups();
        return popups.empty() ? nullptr : dynamic_cast<UI_StarterPack*>(popups.back());
    }
};

TEST_F(StarterPackTest, TheThirdLossFromStageLevelThreeOpensTheOfferAndStartsADay) {
    engine::Prefs::SetInt("Level", 2);
    engine::Prefs::SetInt("Tutorial_Done", 2);
    Start();
    Press("PlayBtn");
    StepSeconds(1.0f);
    // One loss, then a second in which the reset and a popup can come through. That second also
    // runs off the offer's time.
    auto lose = [this] {
        Flow().CheckStageClear();
        StepSeconds(1.0f);
    };
    lose();
    lose();
    EXPECT_EQ(Flow().FailCount(), 0);  // losses below stage level 3 do not count
    Flow().Level = 3;
    lose();
    lose();
    EXPECT_EQ(Flow().FailCount(), 2);
    EXPECT_TRUE(Popups().empty());
    EXPECT_FALSE(engine::Prefs::HasKey("StarterEndTime"));

    lose();
    EXPECT_EQ(Flow().FailCount(), 3);
    EXPECT_EQ(Popups(), std::vector<std::string>{"UI_StarterPack"});
    EXPECT_EQ(StoredInt("ShowStarterPack"), 1);
    const auto end = starter_pack::DecodeEndTime(engine::Prefs::GetString("StarterEndTime"));
    ASSERT_TRUE(end.has_value());
    // The end is set at the loss and one second has been stepped since, so about 86400 - 1 = 86399
    // seconds are left.
    EXPECT_NEAR(std::chrono::duration<double>(*end - engine::WallClock::Now()).count(), 24 * 3600.0 - 1.0, 2.0);
    // A whole day reads as its hours without the day until the first second passes.
    EXPECT_EQ(TextOf("TimeText"), "00:00:00");
    StepSeconds(1.0f);
    EXPECT_EQ(TextOf("TimeText").substr(0, 7), "23:59:5");
    EXPECT_TRUE(Flow().IsPlaying() == false && Shown("StartBtn"));  // the stage was reset behind it

    // Counting goes on past three, without opening it again in this run of the app.
    OpenPopup()->Close();
    StepSeconds(1.0f);
    EXPECT_TRUE(Popups().empty());
    lose();
    EXPECT_TRUE(Popups().empty());
}

TEST_F(StarterPackTest, TheCountdownReadsTheStoredEndBackAcrossARestart) {
    StartOfferWith(1h + 5min + 9s);
    // The start had 3909.5 seconds left. The first frames use up part of the spare half second, so
    // cut to whole seconds it still reads 3909, which is 1 h, 5 min and 9 s.
    EXPECT_EQ(TextOf("TimeText"), "01:05:09");
    EXPECT_TRUE(Shown("StarterPackBtn"));
    StepSeconds(2.0f);
    EXPECT_EQ(TextOf("TimeText"), "01:05:07");

    // An hour passes on the clock around the restart: 01:05:07 less 3600 seconds is 00:05:07. This
    // comes out only because the end itself is stored, not the time left.
    engine::WallClock::Add(3600.0);
    Restart();
    EXPECT_EQ(TextOf("TimeText"), "00:05:07");
    EXPECT_TRUE(Shown("StarterPackBtn"));

    // Running out while the app is open retires the button for good.
    StepSeconds(5 * 60 + 9);
    // A little over 307 seconds were left and 309 have been stepped, so the end has passed.
    EXPECT_FALSE(Shown("StarterPackBtn"));
    EXPECT_TRUE(Flow().IsStarterPackTimeOut);
    EXPECT_EQ(StoredInt("StarterPackTimeOut"), 1);
}

TEST_F(StarterPackTest, AnEndThatPassedWhileClosedEndsTheOfferAtStart) {
    StartOfferWith(-10s);
    EXPECT_TRUE(Flow().IsStarterPackTimeOut);
    EXPECT_EQ(StoredInt("StarterPackTimeOut"), 1);
    EXPECT_FALSE(Shown("StarterPackBtn"));
    Restart();
    EXPECT_FALSE(Flow().StarterPackOfferRuns());
    EXPECT_FALSE(Shown("StarterPackBtn"));
}

TEST_F(StarterPackTest, ThreeVideosAcrossRestartsGrantTheBundleOnce) {
    StartOfferWith(10h);
    const int coins = Managers::Data().GetCoin();
    // Each round opens the popup, finds the count of the round before and adds one. The restarts
    // after rounds one and two drop the live objects, so that count has to come from the store.
    // The third round stays open for the checks on the grant.
    for (int video = 1; video <= 3; ++video) {
        Press("StarterPackBtn");
        UI_StarterPack* popup = OpenPopup();
        ASSERT_NE(popup, nullptr) << video;
        EXPECT_EQ(popup->RVCount(), video - 1);
        popup->AddRVCount();  // a video that paid out
        EXPECT_EQ(Util::FindChild<engine::Text>(&popup->GetGameObject(), "RVCountText", true)->text,
                  std::to_string(video) + "/3");
        EXPECT_EQ(StoredInt("StarterRVCount"), video);
        if (video < 3) {
            EXPECT_FALSE(Flow().IsStarterPackGranted());
            Restart();
        }
    }
    EXPECT_TRUE(Flow().IsStarterPackGranted());
    EXPECT_EQ(StoredInt("StarterPack"), 1);
    EXPECT_EQ(Managers::Data().GetCoin(), coins + 1500);
    // The order is compared too. 3 + 20 + 5 makes the 28 tokens that later tests count.
    std::vector<std::string> expected{"4", "4", "9"};
    expected.insert(expected.end(), 20, "NBox");
    expected.insert(expected.end(), 5, "PBox");
    EXPECT_EQ(Managers::TempItem()->Tokens(), expected);
    EXPECT_FALSE(OpenPopup()->GetButton(UI_StarterPack::Buttons::RVBtn)->Interactable());

    Restart();
    EXPECT_FALSE(Shown("StarterPackBtn"));
}

TEST_F(StarterPackTest, TheThirdVideoTheBundleAndTheFlagReachTheStoreInOneFlush) {
    engine::Prefs::SetInt("StarterRVCount", 2);
    StartOfferWith(10h);
    const int coins = Managers::Data().GetCoin();
    Press("StarterPackBtn");
    UI_StarterPack* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    // What the grant has stored by the time it tells the popup: all of it or none.
    auto stored = [] {
        // Reads the flushed values, since these are what a kill leaves. The reserve and coin keys
        // are looked up before their values are read, as they may not exist yet.
        const auto values = engine::Prefs::Stored();
        const auto reserve = values.find("TempItemData");
        return std::vector<bool>{StoredInt("StarterRVCount") == 3,
                                 reserve != values.end() && std::get<std::string>(reserve->second) != "",
                                 values.count("Coin") > 0 && StoredInt("Coin") > 1000, StoredInt("StarterPack") == 1};
    };
    std::vector<bool> midway;
    Flow().SetStarterPackGrantHandler([&] { midway = stored(); });
    popup->AddRVCount();
    ASSERT_EQ(midway.size(), 4u);
    // A mix such as true, false, false, false would mean that a flush came between the parts, and
    // a kill there would keep the third video without its bundle.
    EXPECT_TRUE(midway == std::vector<bool>(4, false) || midway == std::vector<bool>(4, true))
        << ::testing::PrintToString(midway);
    EXPECT_EQ(stored(), std::vector<bool>(4, true));

    Restart();  // a kill right after the grant
    EXPECT_TRUE(Flow().IsStarterPackGranted());
    EXPECT_EQ(Managers::Data().GetCoin(), coins + 1500);
    EXPECT_EQ(Managers::TempItem()->Tokens().size(), 28u);
    EXPECT_FALSE(Shown("StarterPackBtn"));
}

TEST_F(StarterPackTest, ThreeVideosCountedWithoutTheGrantGrantItWhenThePopupOpens) {
    // Left by a kill between the third video's count and its grant.
    engine::Prefs::SetInt("StarterRVCount", 3);
    StartOfferWith(10h);
    const int coins = Managers::Data().GetCoin();
    Press("StarterPackBtn");
    EXPECT_TRUE(Flow().IsStarterPackGranted());
    EXPECT_EQ(Managers::Data().GetCoin(), coins + 1500);
    EXPECT_EQ(Managers::TempItem()->Tokens().size(), 28u);
    EXPECT_FALSE(OpenPopup()->GetButton(UI_StarterPack::Buttons::RVBtn)->Interactable());
    Restart();
    EXPECT_EQ(Managers::Data().GetCoin(), coins + 1500);
    EXPECT_EQ(StoredInt("StarterPack"), 1);
}

TEST(StarterPackTime, EndTimesRoundTripAndTheCountdownDropsWholeDays) {
    const auto end = std::chrono::system_clock::time_point(std::chrono::seconds(1'798'761'600));
    const std::string text = starter_pack::EncodeEndTime(end);
    EXPECT_EQ(starter_pack::DecodeEndTime(text), end);
    EXPECT_LT(std::stoll(text), 0);  // bit 63 marks a local clock time
    EXPECT_FALSE(starter_pack::DecodeEndTime("tomorrow").has_value());
    EXPECT_FALSE(starter_pack::DecodeEndTime("").has_value());
    EXPECT_EQ(starter_pack::FormatRemaining(1h + 5min + 9s), "01:05:09");
    // 25 hours are a day and an hour, and the day is dropped. By the same rule a full 24 hours
    // read as 00:00:00.
    EXPECT_EQ(starter_pack::FormatRemaining(25h + 1s), "01:00:01");
    EXPECT_EQ(starter_pack::FormatRemaining(0s), "00:00:00");
}

}  // namespace
}  // namespace game
