/*
 * Tests the reserve of box and unit tokens: how it is sorted in memory, written to the
 * "TempItemData" preference as blank-separated text, and read back. Adding or using a token stores
 * the list at once. An added token also refreshes the panel when the game is neither in the lobby
 * nor in a run, which is the merge phase.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/managers.h"
#include "game/data/temp_item_manager.h"
#include "game/flow/game_manager.h"
#include "game_fixture.h"

namespace game {
namespace {

using testing_support::GameTest;
using testing_support::ScreenProbe;
using Tokens = std::vector<std::string>;

// Reads what was flushed, not merely set. A missing key or a value that is not text throws and so
// fails the test.
std::string Stored() { return std::get<std::string>(engine::Prefs::Stored().at("TempItemData")); }

TEST_F(GameTest, ReserveStoresTheOrderBeforeEachSortAndSortsInMemory) {
    TempItemManager& reserve = *Managers::TempItem();
    EXPECT_TRUE(reserve.IsEmptyTempItem());
    EXPECT_EQ(reserve.GetTempItemInfo(), "");
    reserve.AddTempItem("NBox");
    EXPECT_EQ(Stored(), "NBox ");

    reserve.AddTempItem("PBox");
    reserve.AddTempItem("9");
    EXPECT_EQ(reserve.GetTempItemInfo(), "9");
    EXPECT_EQ(reserve.Tokens(), (Tokens{"9", "NBox", "PBox"}));
    // The 9 was appended to the sorted NBox, PBox and stored before the sort moved it to the
    // front.
    EXPECT_EQ(Stored(), "NBox PBox 9 ");
    EXPECT_EQ(reserve.GetTempItemCount(), "3");

    reserve.UseTempItem();
    EXPECT_EQ(reserve.Tokens(), (Tokens{"NBox", "PBox"}));
    EXPECT_EQ(Stored(), "NBox PBox ");

    // Unit tokens sort as text, ahead of the boxes.
    for (const char* token : {"4", "10"}) reserve.AddTempItem(token);
    // Compared as text, '1' comes before '4', so 10 precedes 4.
    EXPECT_EQ(reserve.Tokens(), (Tokens{"10", "4", "NBox", "PBox"}));
}

TEST_F(GameTest, AReloadedReserveKeepsTheStoredOrderAndSkipsWhatIsNoToken) {
    // Only blanks separate tokens, so "1\t2" is one piece and no token.
    engine::Prefs::SetString("TempItemData", "PBox 9  NBox Lv3 4 1\t2 ");
    engine::Prefs::Save();
    TempItemManager& reserve = *Managers::TempItem();
    // Left unsorted: a sort would put 4 first. The double blank after 9 does not count as an
    // unknown token.
    EXPECT_EQ(reserve.Tokens(), (Tokens{"PBox", "9", "NBox", "4"}));
    EXPECT_EQ(CountLog("Stored \"TempItemData\" holds 2 unknown token(s) \"Lv3 1\t2\""), 1);
    EXPECT_EQ(reserve.GetTempItemInfo(), "PBox");
}

TEST_F(GameTest, AddingATokenRefreshesThePanelOnlyInTheMergePhase) {
    auto& screen = world.CreateObject("Screen").AddComponent<ScreenProbe>();
    GameManager& flow = *Managers::Game();
    flow.SetGameScene(screen);
    TempItemManager& reserve = *Managers::TempItem();

    reserve.AddTempItem("NBox");  // lobby
    GameManagerProbe::SetPhase(flow, false, true);
    reserve.AddTempItem("NBox");  // run
    EXPECT_TRUE(screen.calls.empty());
    GameManagerProbe::SetPhase(flow, false, false);
    reserve.AddTempItem("PBox");  // merge
    EXPECT_EQ(screen.calls, (Tokens{"TempItemSetting"}));
}

}  // namespace
}  // namespace game
