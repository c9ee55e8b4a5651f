/*
 * Plays through the game's screens by stored preferences, button presses and stepped time, then
 * checks what is shown, stored and paid out. Most tests write their preferences, let StartAt bring
 * the game to the merge phase, and from there press buttons or call the screen directly.
 * Preferences have to be written before the start, because the game takes its state from them.
 * Animations and delays run on stepped time, so the lengths of the steps between checks are part
 * of what is tested.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/internal/ui/ui_layout.h"
#include "game/board/grid_manager.h"
#include "game/board/unit_manager.h"
#include "game/core/managers.h"
#include "game/data/data_manager.h"
#include "game/data/temp_item_manager.h"
#include "game/flow/game_manager.h"
#include "game/run/stage_manager.h"
#include "game/units/unit.h"
#include "game/units/unit_controller.h"
#include "game/ui/ui_game_scene.h"
#include "flow_fixture.h"

namespace game {
namespace {

using testing_support::FlowTest;

class ScreensTest : public FlowTest {
protected:
    // A stored game at stage level `level`, through its laying out to the merge phase.
    void StartAt(int level, const std::string& stageData = {}) {
        engine::Prefs::SetInt("Level", level);
        engine::Prefs::SetInt("Tutorial_Done", 2);
        // Stage data is stored together with the level it belongs to. When it is empty neither key
        // is written, and the game lays out the stage on its own.
        if (!stageData.empty()) {
            engine::Prefs::SetInt("StageLevel", level);
            engine::Prefs::SetString("StageData", stageData);
        }
        Start();
        Press("PlayBtn");
        StepSeconds(0.7f);
    }
    // Wins without any fighting: the goal count is raised to its target and the flow is told to
    // judge it. The wait gives the ending time to appear.
    void Win() {
        for (int i = 0; i < Flow().TargetGoalCount(); ++i) Flow().AddGoalCount();
        Flow().CheckStageClear();
        StepSeconds(0.4f);
    }
    static std::string SpriteOf(std::string_view name) {
        const engine::Image* image = Find<engine::Image>(name);
        // A missing widget yields a text no sprite has, so the comparison fails readably instead
        // of following a null pointer.
        return image != nullptr ? image->sprite : "<missing>";
    }
    // The automation's "Popups" field.
    static nlohmann::json Popups() {
        for (const auto& [name, read] : GameStateFields()) {
            // A field without a value, like a field that is not found, gives JSON null. That
            // differs from an empty array, so a check for no popups cannot pass because the field
            // is absent.
            if (name == "Popups") return read().value_or(nlohmann::json());
        }
        return {};
    }
    static void SetUnitData(const std::string& data) {
        engine::Prefs::SetString("UnitData", data);
    }
};

TEST_F(ScreensTest, TheFollowPointNeverGoesBackForOneUnitAndJumpsToTheSurvivor) {
    StartAt(5);
    UnitManager& roster = *Managers::UnitMan();
    Unit* front = roster.SpawnCageUnit({0.0f, 0.0f, 30.0f}, 0);
    Unit* behind = roster.SpawnCageUnit({1.0f, 0.0f, 25.0f}, 0);
    ASSERT_NE(front, nullptr);
    ASSERT_NE(behind, nullptr);
    Flow().SetFollowTarget();
    EXPECT_EQ(Flow().FollowUnit(), &front->GetTransform());
    Step();
    // The furthest z so far. The next check expects exactly this value although the unit is moved
    // from 30 back to 28.
    const float reached = Flow().FollowPoint()->Position().z;
    EXPECT_GE(reached, 30.0f);

    front->GetTransform().SetPosition({0.0f, 0.0f, 28.0f});  // pushed back
    Step();
    EXPECT_FLOAT_EQ(Flow().FollowPoint()->Position().z, reached);

    // The followed unit falls: the point jumps back to the other one.
    Managers::UnitCon()->RemoveUnitList(front);
    front->GetGameObject().SetActive(false);
    // The target is chosen again only once the fallen unit is off the list, so the choice lands on
    // the unit at z 25. A new target may pull the point back; the same one may not.
    Flow().SetFollowTarget();
    Step();
    EXPECT_EQ(Flow().FollowUnit(), &behind->GetTransform());
    EXPECT_NEAR(Flow().FollowPoint()->Position().z, 25.0f, 0.5f);
    EXPECT_NEAR(Flow().FollowPoint()->Position().x, 1.0f, 0.01f);

    // No unit left: the point stays; the stage's end puts it back at the origin.
    Managers::UnitCon()->Clear();
    Flow().SetFollowTarget();
    EXPECT_EQ(Flow().FollowUnit(), nullptr);
    const glm::vec3 kept = Flow().FollowPoint()->Position();
    Step();
    EXPECT_EQ(Flow().FollowPoint()->Position(), kept);
    Flow().ClearStage();
    EXPECT_EQ(Flow().FollowPoint()->Position(), glm::vec3(0.0f));
}

TEST_F(ScreensTest, TheRouletteFieldsAndTheEndingTexts) {
    struct Case {
        float x;
        int field;
    };
    // The values sit around the borders, and each border belongs to the field on its right: -100.1
    // gives 2 but -100 gives 3, 0 gives 5, and 100 already gives 4.
    for (const Case& c : std::vector<Case>{{-300, 2}, {-100.1f, 2}, {-100, 3}, {-1, 3}, {0, 5}, {99.9f, 5}, {100, 4}}) {
        EXPECT_EQ(UI_GameScene::RouletteFieldAt(c.x, -100.0f, 100.0f), c.field) << c.x;
    }

    StartAt(4);
    Win();
    EXPECT_EQ(Flow().Level, 5);
    EXPECT_TRUE(Shown("ClearPanel"));
    EXPECT_EQ(Popups(), nlohmann::json::array({"ClearPanel"}));
    EXPECT_EQ(TextOf("EndingCoinText"), "x 110");
    // Filled before the arrow first moves.
    const int first = Screen().RouletteValue();
    EXPECT_NE(first, 0);
    // The video's offer is the plain reward times the field, so field 3 reads "x 330".
    EXPECT_EQ(TextOf("RVCoinText"), "x " + std::to_string(110 * first));
    EXPECT_EQ(SpriteOf("RouletteHighLight"), "RouletteHL" + std::to_string(first));

    // The arrow swings through every field.
    std::vector<bool> seen(6, false);
    for (int frame = 0; frame < 4 * 60; ++frame) {
        Step();
        const int value = Screen().RouletteValue();
        seen[value] = true;
        EXPECT_EQ(TextOf("RVCoinText"), "x " + std::to_string(110 * value));
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, false, true, true, true, true}));

    // A press pays the field it was in, though the arrow snaps back.
    const int coins = Managers::Data().GetCoin();
    // Read before the press, since the arrow moves afterwards and would no longer tell which field
    // was hit.
    const int field = Screen().RouletteValue();
    Press("RouletteRVBtn");
    Screen().GetRouletteRV();  // the video paid out
    EXPECT_EQ(Managers::Data().GetCoin(), coins + 110 * field);
    // The stored coins are compared before any further step, so the payment has to be saved at
    // once and not on the way to the lobby.
    EXPECT_EQ(StoredInt("Coin"), coins + 110 * field);
    StepSeconds(1.0f);
    EXPECT_TRUE(Flow().IsLobby());
    EXPECT_FALSE(Shown("ClearPanel"));
}

TEST_F(ScreensTest, AnEndingOpensWithItsOwnRouletteProductNotTheLastOnes) {
    StartAt(4);
    // Both endings open with the arrow at rest, over the 5 field.
    for (const auto& [level, reward] : {std::pair{1, 100}, std::pair{5, 110}}) {
        Flow().Level = level;
        Screen().ShowEndingUI();
        EXPECT_EQ(TextOf("EndingCoinText"), "x " + std::to_string(reward));
        EXPECT_EQ(TextOf("RVCoinText"), "x " + std::to_string(reward * 5)) << level;
        // Stopped and closed before the next round, so that the second ending opens afresh.
        Screen().StopRoulette();
        Screen().CloseEndingUI();
    }
}

TEST_F(ScreensTest, TheNextButtonCollectsThePlainReward) {
    StartAt(1);
    Win();
    const int coins = Managers::Data().GetCoin();
    Press("NextBtn");
    EXPECT_EQ(Managers::Data().GetCoin(), coins + 100);
    EXPECT_EQ(StoredInt("Coin"), coins + 100);
    StepSeconds(1.0f);
    EXPECT_TRUE(Flow().IsLobby());
    EXPECT_TRUE(Shown("PlayBtn"));
}

TEST_F(ScreensTest, TheNewLevelPopupsButtonsByLevelAndARestartForANewerLevel) {
    StartAt(1);
    EXPECT_EQ(Popups(), nlohmann::json::array());
    Screen().ShowNewLevelPopup(4);
    EXPECT_EQ(Popups(), nlohmann::json::array({"NewLevelPopup"}));
    // The start button is locked while the popup is up and is released again after it closes.
    EXPECT_FALSE(Find<engine::Button>("StartBtn")->Interactable());
    EXPECT_EQ(TextOf("NewLevelText"), "LEVEL 4");
    StepSeconds(0.6f);
    EXPECT_TRUE(Shown("NewLevelNormalGetBtn"));
    EXPECT_FALSE(Shown("NewLevelRewardBG"));
    EXPECT_FALSE(Shown("NewLevelRVBtn"));
    Press("NewLevelNormalGetBtn");
    StepSeconds(0.5f);
    EXPECT_FALSE(Shown("NewLevelPopup"));
    EXPECT_TRUE(Find<engine::Button>("StartBtn")->Interactable());

    Screen().ShowNewLevelPopup(5);
    EXPECT_TRUE(Shown("NewLevelRewardBG"));
    StepSeconds(0.3f);
    // Reopening has to restart the popup's delays. The check 0.4 seconds later is 0.7 seconds
    // after the first opening but too early for the second; 0.2 seconds more brings the video
    // button, and the no-thanks button follows by 1.8 seconds.
    Screen().ShowNewLevelPopup(6);  // reached while the first still opens
    EXPECT_EQ(TextOf("NewLevelText"), "LEVEL 6");
    EXPECT_EQ(TextOf("Unit1LevelText"), "Lv 3");
    EXPECT_EQ(TextOf("Unit2LevelText"), "Lv 4");
    StepSeconds(0.4f);
    EXPECT_FALSE(Shown("NewLevelRVBtn"));  // the first opening would have shown it by now
    StepSeconds(0.2f);
    EXPECT_TRUE(Shown("NewLevelRVBtn"));
    EXPECT_FALSE(Shown("NewLevelNTBtn"));
    StepSeconds(1.2f);
    EXPECT_TRUE(Shown("NewLevelNTBtn"));
    EXPECT_FALSE(Shown("NewLevelNormalGetBtn"));
}

TEST_F(ScreensTest, EscapeClosesTheTopmostPopupWhoseCloseShowsAndNothingElse) {
    StartAt(1);
    // The key is only queued here; the step that follows lets the game read it.
    const auto escape = [this] {
        engine::Input::Current().EnqueueKey("Escape");
        Step();
    };
    // With no popup open the key must leave the merge phase as it is.
    escape();
    EXPECT_EQ(Popups(), nlohmann::json::array());

    // The starter pack over the settings: the topmost closes first.
    Press("SettingBtn");
    Screen().OpenStarterPack();
    StepSeconds(0.4f);
    ASSERT_EQ(Popups(), nlohmann::json::array({"SettingPopup", "UI_StarterPack"}));
    escape();
    StepSeconds(0.4f);
    EXPECT_EQ(Popups(), nlohmann::json::array({"SettingPopup"}));
    escape();
    EXPECT_EQ(Popups(), nlohmann::json::array());

    // The new-level popup's no-thanks comes late: until it shows, the key
    // does nothing, and then it is pressed.
    Screen().ShowNewLevelPopup(5);
    StepSeconds(0.5f);
    // Guards the test's own timing: if the button already showed, the next key press would rightly
    // close the popup and prove nothing.
    ASSERT_FALSE(Shown("NewLevelNTBtn"));
    escape();
    EXPECT_EQ(Popups(), nlohmann::json::array({"NewLevelPopup"}));
    StepSeconds(2.0f);
    ASSERT_TRUE(Shown("NewLevelNTBtn"));
    escape();
    StepSeconds(0.5f);
    EXPECT_EQ(Popups(), nlohmann::json::array());
    EXPECT_TRUE(Find<engine::Button>("StartBtn")->Interactable());
}

TEST_F(ScreensTest, TheNewLevelRewardFillsTheBoardFirstAndKeepsTheRestInTheReserve) {
    // Nine units on the two-row board: one free cell.
    SetUnitData("0,0,0,0,0,0,0,0,0,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3");
    engine::Prefs::SetInt("HighLevel", 8);
    StartAt(1);
    Screen().GetNewLevelRV();
    // The one free cell takes part of the reward, and the two units that do not fit wait in the
    // reserve.
    EXPECT_TRUE(Managers::Grid()->IsFull());
    EXPECT_EQ(Managers::TempItem()->Tokens(), (std::vector<std::string>{"4", "5"}));
    EXPECT_TRUE(Shown("TempItemBtn"));
}

TEST_F(ScreensTest, TheBossIntroEndsInTheMergePhaseWithTheBossIcon) {
    StartAt(11, "5 B");
    EXPECT_TRUE(Managers::Stage()->IsBossStage());
    EXPECT_TRUE(Shown("BossPopup"));
    EXPECT_EQ(Popups(), nlohmann::json::array({"BossPopup"}));
    EXPECT_TRUE(Shown("GoalBG"));
    EXPECT_FALSE(Shown("GoalImage"));
    EXPECT_FALSE(Shown("StartBtn"));
    EXPECT_TRUE(Flow().BossCam()->GetGameObject().ActiveSelf());
    // After 2.5 seconds the boss camera is off but the start button is still held back. It appears
    // within the next half second, once the popup has gone.
    StepSeconds(2.5f);
    EXPECT_FALSE(Flow().BossCam()->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Shown("StartBtn"));
    StepSeconds(0.5f);
    EXPECT_FALSE(Shown("BossPopup"));
    EXPECT_TRUE(Shown("StartBtn"));
    EXPECT_TRUE(Shown("GoalImage"));
    EXPECT_EQ(SpriteOf("GoalImage"), "BOSS_ICON_BIG");
    // A boss goal shows its icon without a count.
    EXPECT_FALSE(Shown("GoalCountText"));
}

// The screen rectangle a box of `size` standing on `object` covers, as the
// main camera shows it.
engine::ScreenRect OnScreen(const engine::GameObject& object, const glm::vec3& size) {
    const glm::vec3 foot = object.GetTransform().Position();
    // Both start far beyond any screen position, so the first corner replaces them.
    glm::vec2 low(1e9f), high(-1e9f);
    // The three bits of the index choose the sides: bit 0 for x, bit 1 for y, bit 2 for z. Corner
    // 5 is right, bottom and far in z. Height runs from 0 to the full size because the position is
    // the foot of the box, while x and z are centred on it.
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 at = foot + glm::vec3((corner & 1 ? 0.5f : -0.5f) * size.x, (corner & 2 ? 1.0f : 0.0f) * size.y,
                                              (corner & 4 ? 0.5f : -0.5f) * size.z);
        const glm::vec3 point = engine::Camera::Main()->WorldToScreenPoint(at);
        low = glm::min(low, glm::vec2(point));
        high = glm::max(high, glm::vec2(point));
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

bool Overlap(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    // Strict comparisons, so rectangles that merely touch do not overlap: one spanning 0 to 10 and
    // one spanning 10 to 20 are apart.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Runs one check for each pair of screen size and stage level.
class GoalPlaceTest : public ScreensTest, public ::testing::WithParamInterface<std::tuple<glm::ivec2, int>> {
protected:
    void TearDown() override {
        ScreensTest::TearDown();
        // The size is set through static calls and would otherwise carry over into later tests.
        engine::Screen::Reset();
    }
};

TEST_P(GoalPlaceTest, TheGoalCardHidesNeitherTheChestsNorTheBoss) {
    const auto [size, level] = GetParam();
    engine::Screen::SetSize(size.x, size.y);
    // StartAt does not fit here, since it presses the lobby's play button.
    if (level == 0) {  // the first stage opens without the lobby
        engine::Prefs::SetInt("Tutorial_Done", 2);
        Start();
    } else {
        StartAt(level, level == 11 ? "5 B" : "");
    }
    StepSeconds(4.0f);  // the boss intro, the camera's blend
    ASSERT_TRUE(Shown("GoalBG"));
    ASSERT_TRUE(Shown("StartBtn"));
    // Laid out afresh so that the card's bounds belong to the current screen size.
    engine::LayoutCanvases(World());
    const engine::ScreenRect card = Find<engine::RectTransform>("GoalBG")->ScreenBounds();
    int seen = 0;
    World().ForEachObject(
        [&](engine::GameObject& object) {
            if (object.Name() != "RewardChest") return;
            ++seen;
            EXPECT_FALSE(Overlap(card, OnScreen(object, {0.8f, 1.0f, 0.6f}))) << "a chest at " << level;
        },
        false);
    if (level == 11) {
        engine::GameObject* boss = World().Find("Boss_" + std::to_string(Managers::Data().BossLevel));
        // The boss is found by a name built from its level, and the test stops here if there is
        // none to measure.
        ASSERT_NE(boss, nullptr);
        EXPECT_FALSE(Overlap(card, OnScreen(*boss, {4.6f, 3.0f, 1.4f})));
    } else {
        // The overlap check sits inside the loop and would pass on a stage without chests, so
        // their number is checked as well.
        EXPECT_EQ(seen, 5);
    }
}

// Two sizes and five levels make ten cases, with names such as 540x960_level11.
INSTANTIATE_TEST_SUITE_P(Screens, GoalPlaceTest,
                         ::testing::Combine(::testing::Values(glm::ivec2(540, 960), glm::ivec2(1080, 1920)),
                                            ::testing::Values(0, 1, 2, 3, 11)),
                         [](const auto& info) {
                             const glm::ivec2 size = std::get<0>(info.param);
                             return std::to_string(size.x) + "x" + std::to_string(size.y) + "_level" +
                                    std::to_string(std::get<1>(info.param));
                         });

TEST_F(ScreensTest, TheCoinsOfTheEndingAndTheirCounterAreDrawnOverTheFadeToTheLobby) {
    StartAt(1);
    Win();
    Press("NextBtn");
    // Short enough to catch the fade and the flying coins together, before the lobby has taken
    // over.
    StepSeconds(0.3f);
    ASSERT_TRUE(Shown("Transition"));
    std::vector<std::string> order;
    // The list is in drawing order, so a graphic with a higher index lies over one with a lower
    // index.
    for (const engine::DrawnGraphic& drawn : engine::LayoutUi(World())) {
        order.push_back(drawn.graphic->GetGameObject().Name());
    }
    // Gives the index of the first graphic with that name, or the size of the list if there is
    // none. That size would also count as above the fade, hence the ASSERT_LT on the coin.
    auto first = [&](const std::string& name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
    const auto fade = first("Transition");
    ASSERT_LT(fade, static_cast<std::ptrdiff_t>(order.size()));
    EXPECT_GT(first("MainCoinIcon"), fade);
    EXPECT_GT(first("CoinText"), fade);
    const auto coin = first("CoinEffect");
    ASSERT_LT(coin, static_cast<std::ptrdiff_t>(order.size())) << "no coin is flying";
    EXPECT_GT(coin, fade);
}

TEST_F(ScreensTest, TheReservePanelOffersTheFirstTokenAndKeepsItOnAFullBoard) {
    engine::Prefs::SetString("TempItemData", "PBox 5");
    StartAt(1);
    TempItemManager& reserve = *Managers::TempItem();
    reserve.AddTempItem("NBox");  // sorts: units, then normal, then purple boxes
    EXPECT_EQ(reserve.Tokens(), (std::vector<std::string>{"5", "NBox", "PBox"}));
    EXPECT_TRUE(Shown("TempItemBtn"));
    EXPECT_EQ(TextOf("TempItemCountText"), "3");
    // Tokens count unit levels from zero, so token 5 is shown as Lv6. A unit is drawn by its own
    // display with a shadow, and the sprite image is used only for boxes.
    EXPECT_EQ(TextOf("TempItemLevelText"), "Lv6");
    EXPECT_FALSE(Shown("TempItemImage"));
    EXPECT_TRUE(Shown("TempUnitShadow"));

    Press("TempItemBtn");
    // A press spends the first token, and the next one moves up to be offered.
    EXPECT_EQ(reserve.Tokens(), (std::vector<std::string>{"NBox", "PBox"}));
    EXPECT_TRUE(Shown("TempItemImage"));
    EXPECT_EQ(SpriteOf("TempItemImage"), "NBox");
    Press("TempItemBtn");
    EXPECT_EQ(SpriteOf("TempItemImage"), "PBox");
    Press("TempItemBtn");
    EXPECT_FALSE(Shown("TempItemBtn"));

    // A full board keeps the token and its count.
    SetUnitData("0,0,0,0,0,0,0,0,0,0,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3");
    engine::Prefs::SetString("TempItemData", "NBox");
    // Saved before the restart, so that the new start finds the full board and the single box.
    engine::Prefs::Save();
    Restart();
    Press("PlayBtn");
    StepSeconds(0.7f);
    // With a free cell the press would spend the token, so the full board is made certain first.
    ASSERT_TRUE(Managers::Grid()->IsFull());
    Press("TempItemBtn");
    EXPECT_EQ(Managers::TempItem()->Tokens(), std::vector<std::string>{"NBox"});
    EXPECT_EQ(TextOf("TempItemCountText"), "1");
}

}  // namespace
}  // namespace game
