/*
 * Plays the whole game scene to check the hints that teach holding the wood button, delivering
 * wood to the camp and opening a box. A hint shows only where its action is possible and goes for
 * good once the action has been done. HintsDone keeps this as a sum, 1 for the hold, 2 for the
 * landing and 4 for the box, and it must survive a restart.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/prefs.h"
#include "flow_fixture.h"
#include "game/board/grid_manager.h"
#include "game/board/merge_grid.h"
#include "game/board/open_item.h"
#include "game/run/wood_manager.h"

namespace game {
namespace {

using testing_support::FlowTest;

class FirstHintsTest : public FlowTest {
protected:
    // Stage level 3 makes the game open in the lobby. The values must be set before Start(), which
    // flushes them and loads the scene.
    void StartInTheLobby(int wood, const std::string& board = "") {
        engine::Prefs::SetInt("Level", 3);
        engine::Prefs::SetInt("Tutorial_Done", 2);
        engine::Prefs::SetInt("WoodCount", wood);
        if (!board.empty()) engine::Prefs::SetString("UnitData", board);
        Start();
        StepSeconds(1.0f);
    }
    static std::string Board(const std::string& firstCells) {
        // `firstCells` must name exactly two cells; the 23 added here make up the board of 25.
        std::string board = firstCells;
        for (int cell = 0; cell < 23; ++cell) board += ",-3";
        return board;
    }
    // StoredInt gives -1 for a key that was not flushed yet, which here means that no hint is
    // done.
    static int HintsDone() { return std::max(StoredInt("HintsDone"), 0); }
};

TEST_F(FirstHintsTest, TheWoodHintsGoOnceTheButtonIsHeldAndWoodLandsAndStayGone) {
    StartInTheLobby(40);
    EXPECT_TRUE(Shown("WoodHint"));
    EXPECT_TRUE(Shown("CampHint"));

    Managers::Wood()->Button()->PushAction();
    Step();
    EXPECT_FALSE(Shown("WoodHint"));
    EXPECT_TRUE(Shown("CampHint"));  // nothing has landed on the camp yet
    EXPECT_EQ(HintsDone(), 1);
    StepSeconds(1.5f);
    Managers::Wood()->Button()->UpAction();
    EXPECT_FALSE(Shown("CampHint"));
    // 1 for the hold plus 2 for the first wood that landed.
    EXPECT_EQ(HintsDone(), 3);

    Restart();
    StepSeconds(1.0f);
    EXPECT_FALSE(Shown("WoodHint"));
    EXPECT_FALSE(Shown("CampHint"));
}

TEST_F(FirstHintsTest, NoHoldHintWithAnEmptyBankAndNoneOverAPopupOrOutsideTheLobby) {
    StartInTheLobby(0);
    EXPECT_FALSE(Shown("WoodHint"));
    EXPECT_TRUE(Shown("CampHint"));
    Press("SettingBtn");
    Step();
    EXPECT_FALSE(Shown("CampHint"));
    Press("SettingExitBtn");
    Step();
    EXPECT_TRUE(Shown("CampHint"));
    Press("PlayBtn");
    StepSeconds(1.0f);
    EXPECT_FALSE(Shown("CampHint"));
    // Hiding a hint behind a popup or a phase change must not mark it as done.
    EXPECT_EQ(HintsDone(), 0);
}

TEST_F(FirstHintsTest, TheBoxHintShowsOverABoxUntilOneIsOpened) {
    StartInTheLobby(0, Board("0,-1"));
    EXPECT_FALSE(Shown("BoxHint"));
    Press("PlayBtn");
    StepSeconds(1.5f);
    ASSERT_TRUE(Shown("BoxHint"));
    // As a tap does: the box leaves its cell and opens.
    GridManager& grid = *Managers::Grid();
    // Fetched before ClearGrid, while the cell still holds the box.
    OpenItem* box = grid.Cell(1)->GetItem();
    ASSERT_NE(box, nullptr);
    grid.ClearGrid(1);
    box->Open();
    Step(2);
    EXPECT_FALSE(Shown("BoxHint"));
    EXPECT_EQ(HintsDone(), 4);

    engine::Prefs::SetString("UnitData", Board("-1,-1"));
    engine::Prefs::Save();
    Restart();
    Press("PlayBtn");
    StepSeconds(1.5f);
    EXPECT_FALSE(Shown("BoxHint"));
}

}  // namespace
}  // namespace game
