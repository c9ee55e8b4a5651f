/*
 * Drives the merge board with pointer events and checks picking, dragging, merging, selling and
 * box opening, and who gets a press when something lies over the target. The board tests write a
 * save first and then load it, so the list given to Cells decides what each cell holds. Results
 * are read from the live grid and from the stored cell values, which have to agree. Merges take
 * game time, so the clock is stepped before their result is read. The last suite starts in the
 * lobby and presses the wood button with and without a cover.
 */
#include <gtest/gtest.h>

#include "board_fixture.h"
#include "engine/core/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/board/merge_grid.h"
#include "game/board/waste_basket.h"
#include "game/core/define.h"
#include "game/core/ui.h"
#include "game/run/camp_manager.h"
#include "game/run/wood_manager.h"
#include "sandbox/ads/test_ad_screen.h"

namespace game {
namespace {

using testing_support::BoardTest;
using Action = engine::PointerEvent::Action;

TEST_F(BoardTest, APressOnAButtonNeverPicksTheCellBehindIt) {
    Save(Cells({-3, -3, 0}), 0, 50);
    Load();
    // The spawn button moved over cell 2: the press is the button's alone.
    engine::GameObject* screen = &Managers::UI().SceneUI()->GetGameObject();
    auto* spawn = Util::FindChild<engine::RectTransform>(screen, "SpawnBtn", true);
    ASSERT_NE(spawn, nullptr);
    spawn->anchorMin = spawn->anchorMax = {0.0f, 0.0f};
    const glm::vec2 cell = CellPoint(2);
    // The y is flipped because pointer points and anchored positions count height from opposite
    // edges of the screen. With both anchors in the corner, the button's position is then the
    // cell's own point.
    spawn->SetAnchoredPosition({cell.x, static_cast<float>(engine::Screen::Height()) - cell.y});
    Pointer(Action::Down, cell);
    // Read between Down and Up, since a unit is picked on the press; after the release the
    // selection would be empty either way.
    EXPECT_EQ(Board().SelectedUnit(), nullptr);
    EXPECT_TRUE(Grid().Cell(2)->LevelTextShown());
    Pointer(Action::Up, cell);
    // The 50 saved coins are spent, which shows that the button did take the press.
    EXPECT_EQ(Coins(), 0);
}

TEST_F(BoardTest, ADropOnItsOwnCellPutsTheUnitBackWithItsLabel) {
    Save(Cells({-3, -3, 2}));
    Load();
    // Taken before the press, so that the later comparisons are with the resting place and not
    // with a dragged one.
    const glm::vec3 picked = Grid().GetUnit(2)->GetTransform().Position();
    Pointer(Action::Down, CellPoint(2));
    ASSERT_NE(Board().SelectedUnit(), nullptr);
    EXPECT_FALSE(Grid().Cell(2)->LevelTextShown());
    // Wander off and come back.
    Pointer(Action::Move, CellPoint(4));
    EXPECT_NE(Grid().GetUnit(2)->GetTransform().Position(), picked);
    // The release is a few pixels off the cell's centre. Exact equality with the old position
    // therefore shows that the unit is put back, not left under the pointer.
    Pointer(Action::Move, CellPoint(2) + glm::vec2(6.0f, 4.0f));
    Pointer(Action::Up, CellPoint(2) + glm::vec2(6.0f, 4.0f));
    EXPECT_EQ(Grid().GetUnit(2)->GetTransform().Position(), picked);
    EXPECT_TRUE(Grid().Cell(2)->LevelTextShown());
    EXPECT_EQ(Board().SelectedUnit(), nullptr);
}

TEST_F(BoardTest, ADropMergesWithAnEqualLevelMovesToAFreeCellAndOtherwiseCancels) {
    // Level 3 at 0 and 1, level 2 at 2, a box at 3.
    Save(Cells({3, 3, 2, -1}));
    Load();
    // The four drags build on each other: two refused drops leave the unit in cell 0, the third
    // moves it to 7, and the last takes it from 7 into cell 1.
    DragCell(0, 2);  // another level
    EXPECT_EQ(LevelAt(0), 3);
    EXPECT_EQ(LevelAt(2), 2);
    DragCell(0, 3);  // a box
    EXPECT_EQ(LevelAt(0), 3);
    EXPECT_FALSE(Grid().IsEmptyGrid(3));
    DragCell(0, 7);  // a free cell
    EXPECT_EQ(LevelAt(7), 3);
    EXPECT_TRUE(Grid().IsEmptyGrid(0));
    // A plain move is stored at the drop, with no time stepped; the merge below gets half a second
    // first.
    EXPECT_EQ(Stored(0), DataManager::kEmpty);
    EXPECT_EQ(Stored(7), 3);
    DragCell(7, 1);  // an equal level
    StepSeconds(0.5f);
    EXPECT_EQ(LevelAt(1), 4);
    EXPECT_TRUE(Grid().IsEmptyGrid(7));
    EXPECT_EQ(Stored(1), 4);
    EXPECT_EQ(Stored(7), DataManager::kEmpty);
}

TEST_F(BoardTest, UnitsAboveLevelFiftyMergeAndTheHighestLevelDoesNotMergeFurther) {
    const int top = Define::MaxUnitLevel;
    Save(Cells({60, 60, top, top}));
    Load();
    DragCell(0, 1);
    StepSeconds(0.5f);
    EXPECT_EQ(LevelAt(1), 61);
    // The stored highest level is one more than the level reached: merging two 60s gives 61,
    // stored as 62.
    EXPECT_EQ(Data().GetHighLevel(), 62);
    // No level past the top one: its stored highest level would not fit.
    DragCell(2, 3);
    StepSeconds(0.5f);
    EXPECT_EQ(LevelAt(2), top);
    EXPECT_EQ(LevelAt(3), top);
    EXPECT_EQ(Stored(2), top);
}

TEST_F(BoardTest, ADragFollowsTheFingerAndAReleaseOffTheBoardCancels) {
    Save(Cells({1}));
    Load();
    const glm::vec3 picked = Grid().GetUnit(0)->GetTransform().Position();
    const glm::vec2 outside = ScreenOf({-2.0f, 0.0f, 2.4f});  // beyond two rows, inside the plane
    Pointer(Action::Down, CellPoint(0));
    Pointer(Action::Move, outside);
    const glm::vec3 dragged = Grid().GetUnit(0)->GetTransform().Position();
    // The target went from world to screen and back, so x and z get a small tolerance. The height
    // is compared exactly, as a dragged unit stays on the board's plane.
    EXPECT_NEAR(dragged.x, -2.0f, 0.05f);
    EXPECT_NEAR(dragged.z, 2.4f, 0.05f);
    EXPECT_EQ(dragged.y, 0.0f);
    Pointer(Action::Up, outside);
    EXPECT_EQ(Grid().GetUnit(0)->GetTransform().Position(), picked);
    EXPECT_EQ(Stored(0), 1);
}

TEST_F(BoardTest, TheSellBinShowsFromStageLevelEightOneRowBeyondTheBoard) {
    Save(Cells({2}), 7);
    Load();
    Pointer(Action::Down, CellPoint(0));
    // At stage level 7 even a press that picks a unit creates no bin.
    EXPECT_EQ(Board().Basket(), nullptr);
    Pointer(Action::Up, CellPoint(0));

    Flow().Level = 8;
    Flow().MergeCamTransition();  // three rows, refilled from the save
    Step();
    Pointer(Action::Down, CellPoint(0));
    ASSERT_NE(Board().Basket(), nullptr);
    // This reference is used again after the next change of rows, so the test also relies on the
    // same bin object being kept and moved.
    engine::GameObject& bin = Board().Basket()->GetGameObject();
    EXPECT_TRUE(bin.ActiveSelf());
    EXPECT_EQ(bin.GetTransform().Position(), glm::vec3(2.0f, 0.0f, 1.0f));
    Pointer(Action::Up, CellPoint(0));
    EXPECT_FALSE(bin.ActiveSelf());

    Flow().Level = 21;
    Flow().MergeCamTransition();  // four rows
    Step();
    Pointer(Action::Down, CellPoint(0));
    // One more row moves the bin one unit further along z, from 1 to 2.
    EXPECT_EQ(bin.GetTransform().Position(), glm::vec3(2.0f, 0.0f, 2.0f));
    // Dropped on the bin: sold.
    const glm::vec2 binPoint = ScreenOf({2.0f, 0.3f, 2.0f});
    Pointer(Action::Move, binPoint);
    Pointer(Action::Up, binPoint);
    // 50 coins from the save plus 28 for a level-2 unit.
    EXPECT_EQ(Coins(), 50 + 28);
    EXPECT_EQ(LevelAt(0), -1);
    EXPECT_EQ(Stored(0), DataManager::kEmpty);
    EXPECT_FALSE(bin.ActiveSelf());
}

TEST_F(BoardTest, ABoxOpensOnThePressAndBecomesAUnitInItsCell) {
    // A full board: the box frees its own cell first.
    Save(Cells({-1, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    Load();
    Pointer(Action::Down, CellPoint(0));
    // The level is drawn at random, so the test accepts any unit and then compares the stored
    // value with whatever came out.
    ASSERT_GE(LevelAt(0), 0);
    EXPECT_EQ(Stored(0), LevelAt(0));
    // The press that opens the box must not also pick up the new unit.
    EXPECT_EQ(Board().SelectedUnit(), nullptr);
    Pointer(Action::Up, CellPoint(0));
    EXPECT_EQ(engine::Prefs::GetString(PrefKeys::UnitData), DataManager::FormatUnitData(Data().UnitData));
}

// What covers the lobby when the wood button is pressed.
enum class Cover { Nothing, StarterPack, Ad };

class WoodButtonTouchTest : public BoardTest, public ::testing::WithParamInterface<Cover> {};

// Holds the wood button for half a second under each cover. Wood and the camp's count must both
// drop when nothing is in the way and both stay put otherwise.
TEST_P(WoodButtonTouchTest, TakesNoTouchOverAPopupOrAFullScreenAd) {
    engine::Prefs::SetInt(PrefKeys::WoodCount, 35);
    Save(Cells({0}), 5);
    LoadGameScene(world);
    StepSeconds(1.0f);  // the lobby, its camera settled
    ASSERT_TRUE(Flow().IsLobby());
    sandbox::TestAdScreen ad;
    if (GetParam() == Cover::StarterPack) Flow().GameScene()->OpenStarterPack();
    if (GetParam() == Cover::Ad) ad.Present(Ostrevan::AdFormat::Interstitial, "test-interstitial", {});
    // Gives the popup or the ad time to come up before the press.
    StepSeconds(0.5f);
    const glm::vec2 button = ScreenOf(Managers::Wood()->Button()->GetTransform().Position());
    Pointer(Action::Down, button);
    StepSeconds(0.5f);
    Pointer(Action::Up, button);
    const bool reached = GetParam() == Cover::Nothing;
    // Comparing two booleans checks both directions: 35 must fall when the press gets through and
    // must not when it is covered.
    EXPECT_EQ(Managers::Wood()->GetWoodCount() < 35, reached);
    EXPECT_EQ(Managers::Camp()->BackCount() < 20, reached);
    // Holds for all three covers: after the release the button may not remain pushed.
    EXPECT_EQ(Managers::Wood()->Button()->IsPush(), false);
    ad.Dismiss();
}

std::string CoverName(const ::testing::TestParamInfo<Cover>& info) {
    switch (info.param) {
        case Cover::Nothing: return "Nothing";
        case Cover::StarterPack: return "StarterPack";
        case Cover::Ad: return "Ad";
    }
    // Reached only by a value outside the enumerators; without it such a value would run off the
    // end of a function that must return a string.
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(Covers, WoodButtonTouchTest, ::testing::Values(Cover::Nothing, Cover::StarterPack, Cover::Ad),
                         CoverName);

}  // namespace
}  // namespace game
