/*
 * Checks how player progress passes between the preferences store and the managers that hold it in
 * memory. The tests seed raw values through Prefs and only then fetch Managers::Data() or call
 * GetData() or Init(), which read them, so the order of those steps matters. Changes made through
 * the managers are looked for in two places: Pending holds what is written but not flushed, Stored
 * what has been flushed. Log lines are counted as well, to show that a damaged value is reported
 * once and a valid one not at all.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "game/core/define.h"
#include "game/core/managers.h"
#include "game/data/data_manager.h"
#include "game/data/pref_keys.h"
#include "game/data/stored_value.h"
#include "game/data/temp_item_manager.h"
#include "game/flow/game_manager.h"
#include "game_fixture.h"

namespace game {
namespace {

using testing_support::GameTest;
using testing_support::ScreenProbe;

class DataTest : public GameTest {
protected:
    // A game screen that has registered itself, as the real one does.
    ScreenProbe& RegisterScreen() {
        // The probe records the calls it receives in `calls`. Register it before changing data,
        // because a change made while no screen is set is not reported later.
        auto& screen = world.CreateObject("Screen").AddComponent<ScreenProbe>();
        Managers::Game()->SetGameScene(screen);
        return screen;
    }

    // Tests only that the key is present, whatever value waits under it.
    static bool IsPending(const std::string& key) { return engine::Prefs::Pending().count(key) > 0; }
    static bool IsStored(const std::string& key) { return engine::Prefs::Stored().count(key) > 0; }
};

TEST_F(DataTest, ANewPlayerStartsWithTheDefaults) {
    DataManager& data = Managers::Data();
    EXPECT_EQ(data.GetCoin(), 50);
    EXPECT_EQ(data.GetHighLevel(), 1);
    EXPECT_EQ(data.BossLevel, 1);
    EXPECT_FALSE(data.IsGetItem(0));
    EXPECT_FALSE(data.IsGetWood(0));
    std::array<int, 25> board;
    board.fill(DataManager::kEmpty);
    // A new board is not quite empty: cell 2 holds 0 and the other 24 cells hold kEmpty.
    board[2] = 0;
    EXPECT_EQ(data.UnitData, board);
    // The literal fixes the saved form: cell values in index order, joined by commas with none at
    // the end, and kEmpty written as -3.
    EXPECT_EQ(DataManager::FormatUnitData(board),
              "-3,-3,0,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3");
    EXPECT_EQ(CountLog("damaged"), 0);
}

TEST_F(DataTest, CoinsNeverGoBelowZeroAndTheScreenHearsOfEachChange) {
    ScreenProbe& screen = RegisterScreen();
    DataManager& data = Managers::Data();
    // 50 - 80 would be -30; the balance stops at 0 and the spending still goes through.
    data.UseCoin(80);
    EXPECT_EQ(data.GetCoin(), 0);
    EXPECT_EQ(std::get<int>(*engine::Prefs::Pending().at("Coin")), 0);  // written, not flushed
    EXPECT_FALSE(IsStored("Coin"));

    data.AddCoin(30);
    GameManagerProbe::SetPhase(*Managers::Game(), false, true);
    data.AddCoin(5);  // during a run affordability is left alone
    data.UseCoin(10);
    EXPECT_EQ(data.GetCoin(), 25);
    // The balance runs 0, 30, 35, 25. The step to 35 has no CheckEnoughCoin because it was a gain
    // during the run, while the spending that follows asks for the check even then.
    EXPECT_EQ(screen.calls,
              (std::vector<std::string>{"RefreshCoinText 0", "CheckEnoughCoin", "RefreshCoinText 30",
                                        "CheckEnoughCoin", "RefreshCoinText 35", "RefreshCoinText 25",
                                        "CheckEnoughCoin"}));
    // The explicit save is what moves the balance from Pending to Stored; adding and spending
    // alone do not flush it.
    data.SaveCoinData();
    EXPECT_EQ(std::get<int>(engine::Prefs::Stored().at("Coin")), 25);
}

TEST_F(DataTest, CoinChangesBeforeTheScreenExistsGoNowhere) {
    // No screen is registered here, so the notification has no receiver, yet the balance must
    // still change: 50 + 10 - 5 = 55.
    Managers::Data().AddCoin(10);
    Managers::Data().UseCoin(5);
    EXPECT_EQ(Managers::Data().GetCoin(), 55);
}

TEST_F(DataTest, ABalanceNearTheTopHoldsThereInsteadOfWrapping) {
    // Seeded before the first Managers::Data() call, which loads it. Adding 100 to a balance 10
    // short of the int limit would overflow, so the sum has to be held at the limit.
    engine::Prefs::SetInt("Coin", std::numeric_limits<int>::max() - 10);
    DataManager& data = Managers::Data();
    data.AddCoin(100);
    EXPECT_EQ(data.GetCoin(), std::numeric_limits<int>::max());
    // Spending -5 amounts to adding 5, which would overflow from the other side; the balance must
    // stay at the limit here too.
    data.UseCoin(-5);
    EXPECT_EQ(data.GetCoin(), std::numeric_limits<int>::max());
    data.UseCoin(std::numeric_limits<int>::max());
    EXPECT_EQ(data.GetCoin(), 0);
}

TEST_F(DataTest, OnlyAHigherLevelIsStoredAndOpensThePopup) {
    ScreenProbe& screen = RegisterScreen();
    DataManager& data = Managers::Data();
    // The stored high level is 1, so an equal and a lower value both have to leave without a write
    // or a popup.
    data.SetHighLevel(1);
    data.SetHighLevel(0);
    EXPECT_TRUE(screen.calls.empty());
    EXPECT_FALSE(IsPending("HighLevel"));

    data.SetHighLevel(2);
    EXPECT_EQ(data.GetHighLevel(), 2);
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"ShowNewLevelPopup 2"}));
    EXPECT_TRUE(IsPending("HighLevel"));
}

TEST_F(DataTest, AnItemTakenOnAFullBoardGoesToTheReserve) {
    // Before the board is first laid out it has no free cell.
    DataManager& data = Managers::Data();
    // A copy, not a reference, so the comparison below would notice a change to UnitData.
    const auto board = data.UnitData;
    data.SetItemData(7);
    data.SetItemData(12);
    EXPECT_EQ(Managers::TempItem()->Tokens(), (std::vector<std::string>{"NBox", "NBox"}));
    EXPECT_EQ(data.UnitData, board);
    // The two saved lists differ in form: pickup indices are joined by commas, while each reserve
    // token is followed by a space, the last one included.
    EXPECT_EQ(std::get<std::string>(engine::Prefs::Stored().at("ItemGetData")), "7,12");
    EXPECT_EQ(std::get<std::string>(engine::Prefs::Stored().at("TempItemData")), "NBox NBox ");
    EXPECT_TRUE(data.IsGetItem(12));
}

TEST_F(DataTest, AnItemTakenWithACellFreeBecomesABoxThere) {
    DataManager& data = Managers::Data();
    GridManager& grid = *Managers::Grid();
    GridManagerProbe::LayOut(grid, 10);  // stage level 0: two rows
    for (int i = 0; i < 10; ++i) {
        // Cell 6 is left as the only free one, so the box can land nowhere else and the result
        // does not depend on the draw.
        if (i != 6) grid.FillGrid(i);
    }
    data.SetItemData(3);
    EXPECT_FALSE(grid.IsEmptyGrid(6));
    EXPECT_EQ(data.UnitData[6], DataManager::kNormalBox);
    // The flushed text must match the board in memory: taking an item saves the board at once,
    // without a separate SaveUnitData call.
    EXPECT_EQ(std::get<std::string>(engine::Prefs::Stored().at("UnitData")),
              DataManager::FormatUnitData(data.UnitData));
    EXPECT_EQ(std::get<std::string>(engine::Prefs::Stored().at("ItemGetData")), "3");
    EXPECT_TRUE(Managers::TempItem()->IsEmptyTempItem());
}

TEST_F(DataTest, AnItemWithNoFreeCellInTheRowsInUseGoesToTheReserve) {
    // Free cells only past the two rows of stage level 0: the board is not
    // full, yet no draw can land, so the box must not be lost.
    DataManager& data = Managers::Data();
    GridManager& grid = *Managers::Grid();
    GridManagerProbe::LayOut(grid, 15);
    for (int i = 0; i < 10; ++i) grid.FillGrid(i);
    const auto board = data.UnitData;
    data.SetItemData(8);
    EXPECT_EQ(Managers::TempItem()->Tokens(), (std::vector<std::string>{"NBox"}));
    EXPECT_EQ(data.UnitData, board);
    // The pickup is recorded even though its box went to the reserve, so the item counts as taken
    // wherever the box ends up.
    EXPECT_EQ(std::get<std::string>(engine::Prefs::Stored().at("ItemGetData")), "8");
}

TEST_F(DataTest, PickupRecordsCompareWholeNumbers) {
    struct Case {
        const char* record;
        int index;
        bool taken;
    };
    // A plain text search would find 3 inside "13,23" and "30". The records must be split at the
    // commas and compared as numbers, so only "1,3" contains 3.
    for (const Case& c : {Case{"13,23", 3, false}, Case{"1,3", 3, true}, Case{"", 0, false},
                          Case{"30", 3, false}, Case{"4", 4, true}}) {
        engine::Prefs::SetString("ItemGetData", c.record);
        engine::Prefs::SetString("WoodGetData", c.record);
        Managers::Data().GetData();
        EXPECT_EQ(Managers::Data().IsGetItem(c.index), c.taken) << c.record << " / " << c.index;
        EXPECT_EQ(Managers::Data().IsGetWood(c.index), c.taken) << c.record << " / " << c.index;
    }
}

TEST_F(DataTest, WoodRecordsAppendAndANegativeIndexWritesNothing) {
    DataManager& data = Managers::Data();
    // A negative index must leave no trace in either place, not even a pending write.
    data.SetWoodData(-1);
    EXPECT_FALSE(IsStored("WoodGetData"));
    EXPECT_FALSE(IsPending("WoodGetData"));
    data.SetWoodData(4);
    data.SetWoodData(14);
    // The first index is written without a leading comma, the second is appended after one, and
    // both are already flushed.
    EXPECT_EQ(std::get<std::string>(engine::Prefs::Stored().at("WoodGetData")), "4,14");

    // Clearing forgets the pickups of both kinds and also queues the coin balance; the new values
    // are looked for in Pending, not in Stored.
    data.ClearStageData();
    EXPECT_FALSE(data.IsGetWood(4));
    EXPECT_EQ(std::get<std::string>(*engine::Prefs::Pending().at("WoodGetData")), "");
    EXPECT_EQ(std::get<std::string>(*engine::Prefs::Pending().at("ItemGetData")), "");
    EXPECT_TRUE(IsPending("Coin"));
}

TEST_F(DataTest, DamagedSavesAreReadAsFarAsTheyAreValid) {
    struct Case {
        const char* stored;
        std::vector<int> firstCells;  // the rest must be empty
    };
    // Reading stops at the first bad cell: "1,2,x,4" keeps 1 and 2 and drops the valid 4. A list
    // that is too short counts as damaged too, and so does one with a 26th value, whose first 25
    // cells are still kept.
    const std::vector<Case> cases = {
        {"1,2,x,4", {1, 2}},
        {"0,-9,0", {0}},
        {"5,6", {5, 6}},
        {"", {}},
        {"0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,7",
         std::vector<int>(25, 0)},
    };
    DataManager& data = Managers::Data();
    for (const Case& c : cases) {
        // Earlier cases log the same line, so the capture is emptied to make the count of 1 belong
        // to this case.
        engine::Log::ClearCapture();
        engine::Prefs::SetString("UnitData", c.stored);
        data.GetData();
        std::array<int, 25> expected;
        expected.fill(DataManager::kEmpty);
        std::copy(c.firstCells.begin(), c.firstCells.end(), expected.begin());
        EXPECT_EQ(data.UnitData, expected) << c.stored;
        EXPECT_EQ(CountLog("Stored \"UnitData\" is damaged"), 1) << c.stored;
    }

    engine::Log::ClearCapture();
    // Unlike board cells, pickups do not depend on their position, so bad entries are skipped and
    // the 5 after them still counts. Two bad entries give one log line.
    engine::Prefs::SetString("ItemGetData", "2,,x,5");
    engine::Prefs::SetInt("Coin", -40);
    Managers::Data().GetData();
    EXPECT_TRUE(Managers::Data().IsGetItem(5));
    EXPECT_EQ(Managers::Data().GetCoin(), 0);
    EXPECT_EQ(CountLog("Stored \"ItemGetData\" is damaged"), 1);
    EXPECT_EQ(CountLog("Stored \"Coin\" is negative"), 1);
}

TEST_F(DataTest, StoredValuesOutsideTheirRangesAreReadIntoThemWithOneLineNamingTheKey) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        const char* key;
        int stored;
        int read;
    };
    // Each value moves to the nearer end of its key's range, such as BossLevel 7 to 6 and
    // CampLevel 10 to 9.
    const std::vector<Case> cases = {
        {"BossLevel", 0, 1},          {"BossLevel", 7, 6},
        {"HighLevel", -5, 1},         {"HighLevel", 0, 1},
        {"Coin", kMin, 0},            {"Level", -1, 0},
        {"Level", kMax, Define::MaxStageLevel}, {"SpawnLevel", kMax, Define::MaxUnitLevel},
        {"SpawnCount", -3, 0},        {"IsAudio", 7, 1},
        {"CampLevel", 10, 9},         {"Tutorial_Done", -1, 0},
        {"WoodCount", kMax, PrefKeys::MaxCount}, {"StageLevel", kMin, 0},
    };
    for (const Case& c : cases) {
        engine::Log::ClearCapture();
        engine::Prefs::SetInt(c.key, c.stored);
        // The fallback of 0 must not be used, since the key is present: BossLevel 0 reads as 1,
        // the low end of its range.
        EXPECT_EQ(ReadStoredInt(c.key, 0), c.read) << c.key << " " << c.stored;
        EXPECT_EQ(CountLog("Stored \"" + std::string(c.key) + "\" is"), 1) << c.key;
        EXPECT_EQ(CountLog(" read as " + std::to_string(c.read)), 1) << c.key;
        // Removed so that this value is not loaded and logged again when the managers start
        // further down.
        engine::Prefs::DeleteKey(c.key);
    }

    // The fields the hub and the game flow load hold the same values.
    engine::Prefs::SetInt("BossLevel", 0);
    engine::Prefs::SetInt("HighLevel", -5);
    engine::Prefs::SetInt("Level", kMax);
    engine::Prefs::SetInt("SpawnLevel", kMax);
    engine::Prefs::SetInt("IsHaptic", -2);
    // A cell above the highest unit level is no board data value: it and
    // the cells after it read as empty.
    engine::Prefs::SetString("UnitData", "3,2147483647,3");
    // The reserve drops only the number that is too high and keeps the tokens after it, where the
    // board gives up at the first bad cell.
    engine::Prefs::SetString("TempItemData", "2147483647 NBox 7 ");
    engine::Log::ClearCapture();
    DataManager& data = Managers::Data();
    EXPECT_EQ(data.BossLevel, 1);
    EXPECT_EQ(data.GetHighLevel(), 1);
    EXPECT_EQ(data.UnitData[0], 3);
    EXPECT_EQ(data.UnitData[1], DataManager::kEmpty);
    EXPECT_EQ(data.UnitData[2], DataManager::kEmpty);
    EXPECT_EQ(Managers::TempItem()->Tokens(), (std::vector<std::string>{"NBox", "7"}));
    GameManager& flow = *Managers::Game();
    flow.Init();
    EXPECT_EQ(flow.Level, Define::MaxStageLevel);
    EXPECT_EQ(flow.SpawnLevel, Define::MaxUnitLevel);
    // The stored -2 is raised to 0, and 0 means switched on for this key.
    EXPECT_TRUE(flow.IsOnHaptic);
    EXPECT_EQ(flow.GetGridSize(), 5);
    for (const char* key : {"BossLevel", "HighLevel", "Level", "SpawnLevel", "IsHaptic", "UnitData",
                            "TempItemData"}) {
        EXPECT_EQ(CountLog("Stored \"" + std::string(key) + "\""), 1) << key;
    }
    // Tables indexed by the values read stay inside.
    EXPECT_EQ(Define::GetSpawnPrice(flow.SpawnLevel), Define::SpawnPrice.back());
    EXPECT_EQ(Define::GetTargetSpawnCount(flow.SpawnLevel), Define::TargetSpawnCount.back());

    // A count is kept below its spawn level's target, which it must still meet.
    engine::Prefs::SetInt("SpawnLevel", 0);
    engine::Prefs::SetInt("SpawnCount", 100);
    flow.Init();
    // The target at spawn level 0 is 48, so 100 is cut to 47 and one more purchase still raises
    // the level.
    EXPECT_EQ(flow.SpawnCount, Define::GetTargetSpawnCount(0) - 1);
    EXPECT_EQ(CountLog("Stored \"SpawnCount\" is above 47 (100); read as 47"), 1);
}

TEST_F(DataTest, LevelsAboveFiftyReadBackAsWritten) {
    // Merging has no upper level: whatever the game can write, it reads back.
    const std::string top = std::to_string(Define::MaxUnitLevel);
    const std::string board = "51,60,61,75,1000," + top + ",-1,-2,-3,0,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3";
    const std::string reserve = "PBox 51 1000 " + top + " NBox ";
    engine::Prefs::SetString("UnitData", board);
    // MaxUnitLevel + 1 is exactly the largest int, 2147483647. That is still a valid high level,
    // so it must come back unchanged and unlogged.
    engine::Prefs::SetInt("HighLevel", Define::MaxUnitLevel + 1);
    engine::Prefs::SetInt("SpawnLevel", 70);
    engine::Prefs::SetString("TempItemData", reserve);
    DataManager& data = Managers::Data();
    EXPECT_EQ(DataManager::FormatUnitData(data.UnitData), board);
    EXPECT_EQ(data.GetHighLevel(), std::numeric_limits<int>::max());
    EXPECT_EQ(Managers::TempItem()->Tokens(), (std::vector<std::string>{"PBox", "51", "1000", top, "NBox"}));
    GameManager& flow = *Managers::Game();
    flow.Init();
    EXPECT_EQ(flow.SpawnLevel, 70);
    // No line at all may mention a stored value: large levels are not damage.
    EXPECT_EQ(CountLog("Stored"), 0);

    data.SaveUnitData();
    Managers::TempItem()->SaveData();
    EXPECT_EQ(std::get<std::string>(engine::Prefs::Stored().at("UnitData")), board);
    // Stored as the list stood, then sorted in memory as every change is.
    EXPECT_EQ(std::get<std::string>(engine::Prefs::Stored().at("TempItemData")), reserve);
}

TEST_F(DataTest, StoredValuesOfTheWrongKindAreLoggedAndReadAsDefaults) {
    engine::Prefs::SetString("Coin", "lots");
    engine::Prefs::SetInt("UnitData", 7);
    // The kind decides, not the amount: 3.0 is a whole number but stored as a float, so it reads
    // as the default 1 and not as 3.
    engine::Prefs::SetFloat("HighLevel", 3.0f);
    engine::Prefs::SetInt("TempItemData", 2);
    // The text is not parsed. Read as a number, 1 would mean sound off; as the wrong kind it
    // becomes 0, which leaves sound on.
    engine::Prefs::SetString("IsAudio", "1");
    engine::Prefs::Save();
    DataManager& data = Managers::Data();
    EXPECT_EQ(data.GetCoin(), 50);
    EXPECT_EQ(data.GetHighLevel(), 1);
    EXPECT_EQ(DataManager::FormatUnitData(data.UnitData), PrefKeys::DefaultUnitData);
    EXPECT_TRUE(Managers::TempItem()->IsEmptyTempItem());
    Managers::Game()->Init();
    EXPECT_TRUE(Managers::Game()->IsOnAudio);
    for (const char* line : {"Stored \"Coin\" is not a whole number; read as 50",
                             "Stored \"HighLevel\" is not a whole number; read as 1",
                             "Stored \"UnitData\" is not text", "Stored \"TempItemData\" is not text",
                             "Stored \"IsAudio\" is not a whole number; read as 0"}) {
        EXPECT_EQ(CountLog(line), 1) << line;
    }
    // A key that is simply absent is no damage.
    EXPECT_EQ(CountLog("BossLevel"), 0);
}

}  // namespace
}  // namespace game
