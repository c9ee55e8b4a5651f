/*
 * Holds the player's progress in memory (board cells, coins, levels and the pickup records of the
 * stage) and mirrors it to the preferences. GetData fills the fields from the stored values,
 * repairing damaged text on the way, and the setters then change a field and write its key. Some
 * setters also flush with Prefs::Save, while others leave that to a later flush. Coin and level
 * changes are passed on to the game screen when there is one.
 */
#include "game/data/data_manager.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/core/define.h"
#include "game/core/game_flow.h"
#include "game/core/game_screen.h"
#include "game/core/managers.h"
#include "game/data/board_access.h"
#include "game/data/pref_keys.h"
#include "game/data/stored_value.h"
#include "game/data/temp_item_manager.h"
#include "services/analytics/event_tracker.h"

namespace game {
namespace {

using engine::Prefs;

// Succeeds only when the whole text is one int: "12" and "-1" pass, while "", " 7", "12a" and a
// number too large for int fail. After a failure `value` may still have changed ("12a" leaves 12),
// so callers must look at the result first.
bool ParseWhole(std::string_view text, int& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end;
}

// Gives one piece more than there are separators, empty ones included: "1,,2" yields "1", "" and
// "2", and an empty text yields one empty piece. The pieces are views into `text`, which must
// outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find(separator, from);
        pieces.push_back(text.substr(from, at == std::string_view::npos ? at : at - from));
        if (at == std::string_view::npos) break;
        from = at + 1;
    }
    return pieces;
}

GameScreen* Screen() {
    const GameFlow* flow = Managers::Flow();
    return flow != nullptr ? flow->Screen() : nullptr;
}

// A balance stays within 0 and the largest int: a long-lived or tampered
// save must not wrap round to a negative one.
int Balance(long long coins) {
    // The sum arrives as long long, so it can't overflow before the clamp: 50 less 80 gives 0, and
    // the largest int plus 1 stays the largest int.
    return static_cast<int>(std::clamp<long long>(coins, 0, std::numeric_limits<int>::max()));
}

void AppendIndex(std::string& record, int index) {
    if (!record.empty()) record += ',';
    record += std::to_string(index);
}

bool RecordHolds(const std::string& record, int index) {
    // Compares whole numbers, since a plain text search for 1 would also hit the record "12".
    const std::vector<int> taken = ParseIndexList(record);
    return std::find(taken.begin(), taken.end(), index) != taken.end();
}

// Loads a pickup record, keeping only its whole-number entries.
std::string LoadRecord(std::string_view key) {
    std::string record = ReadStoredString(key, "");
    bool damaged = false;
    const std::vector<int> indices = ParseIndexList(record, &damaged);
    if (!damaged) return record;
    std::string kept;
    // Rebuilt in the same comma form, so "3,x,7" becomes "3,7". Only the returned copy is repaired
    // here; the stored text changes when the record is next written.
    for (int index : indices) AppendIndex(kept, index);
    engine::Log::Warning(fmt::format("Stored \"{}\" is damaged ({}); kept the entries {}", key,
                                     engine::Quote(record), engine::Quote(kept)));
    return kept;
}

}  // namespace

std::vector<int> ParseIndexList(const std::string& text, bool* damaged) {
    std::vector<int> indices;
    if (damaged != nullptr) *damaged = false;
    // Splitting an empty text would give one empty piece, which would then count as damage; an
    // empty record is simply one with no pickups.
    if (text.empty()) return indices;
    for (std::string_view piece : Split(text, ',')) {
        int value = 0;
        if (ParseWhole(piece, value)) {
            indices.push_back(value);
        } else if (damaged != nullptr) {
            *damaged = true;
        }
    }
    return indices;
}

void DataManager::GetData() {
    const std::string board = ReadStoredString(PrefKeys::UnitData, PrefKeys::DefaultUnitData);
    const std::vector<std::string_view> entries = Split(board, ',');
    // Cells from the first damaged entry on (no number, or no board data
    // value) are read as empty: a damaged save must not hand out free units.
    // Any unit level the game can make is a board data value.
    int valid = 0;
    // `valid` is both the next cell to fill and the count of good cells. Reading stops at the
    // first bad entry, so in "1,x,2" the 2 is dropped along with the x.
    while (valid < kCells && valid < static_cast<int>(entries.size())) {
        int value = 0;
        if (!ParseWhole(entries[static_cast<std::size_t>(valid)], value) || value < kEmpty ||
            value > Define::MaxUnitLevel) {
            break;
        }
        UnitData[static_cast<std::size_t>(valid)] = value;
        ++valid;
    }
    for (int i = valid; i < kCells; ++i) UnitData[static_cast<std::size_t>(i)] = kEmpty;
    // A list with too few entries ends up here too, even when each entry it has is good.
    if (valid < kCells) {
        engine::Log::Warning(fmt::format(
            "Stored \"UnitData\" is damaged ({}): read its first {} cells, the rest as empty",
            engine::Quote(board), valid));
    } else if (entries.size() > static_cast<std::size_t>(kCells)) {
        engine::Log::Warning(fmt::format(
            "Stored \"UnitData\" is damaged ({}): read its first {} cells, dropped the rest",
            engine::Quote(board), kCells));
    }

    _itemGetData = LoadRecord(PrefKeys::ItemGetData);
    _woodGetData = LoadRecord(PrefKeys::WoodGetData);

    _coin = ReadStoredInt(PrefKeys::Coin, PrefKeys::DefaultCoin);
    _highLevel = ReadStoredInt(PrefKeys::HighLevel, PrefKeys::DefaultHighLevel);
    BossLevel = ReadStoredInt(PrefKeys::BossLevel, PrefKeys::DefaultBossLevel);
}

// Writes the cells with bare commas, the form GetData reads back; a space after a comma would make
// ParseWhole reject the entry.
std::string DataManager::FormatUnitData(const std::array<int, kCells>& data) {
    return fmt::format("{}", fmt::join(data, ","));
}

// Changes memory only, so SaveUnitData must follow for the change to last. An index off the board
// is ignored; the level is stored unchecked.
void DataManager::SetUnitData(int gridIndex, int level) {
    if (gridIndex < 0 || gridIndex >= kCells) return;
    UnitData[static_cast<std::size_t>(gridIndex)] = level;
}

void DataManager::SaveUnitData() {
    Prefs::SetString(PrefKeys::UnitData, FormatUnitData(UnitData));
    Prefs::Save();
}

void DataManager::SaveCoinData() {
    Prefs::SetInt(PrefKeys::Coin, _coin);
    Prefs::Save();
}

void DataManager::AddCoin(int coin) {
    _coin = Balance(static_cast<long long>(_coin) + coin);
    // Written at once, flushed by the next flush of anything or at exit: a
    // balance the screen shows is never lost to a normal quit.
    Prefs::SetInt(PrefKeys::Coin, _coin);
    if (GameScreen* screen = Screen()) {
        screen->RefreshCoinText(_coin);
        const GameFlow* flow = Managers::Flow();
        // While a game is being played, gaining coins updates only the text; UseCoin runs this
        // check in either case.
        if (flow != nullptr && !flow->IsPlaying()) screen->CheckEnoughCoin();
    }
}

void DataManager::UseCoin(int coin) {
    _coin = Balance(static_cast<long long>(_coin) - coin);
    Prefs::SetInt(PrefKeys::Coin, _coin);
    if (GameScreen* screen = Screen()) {
        screen->RefreshCoinText(_coin);
        screen->CheckEnoughCoin();
    }
}

void DataManager::SetHighLevel(int level) {
    // The record only rises, so reaching the same level again neither writes nor shows the popup a
    // second time.
    if (level <= _highLevel) return;
    _highLevel = level;
    Prefs::SetInt(PrefKeys::HighLevel, _highLevel);
    if (GameScreen* screen = Screen()) screen->ShowNewLevelPopup(_highLevel);
}

void DataManager::SetItemData(int spawnIndex) {
    BoardSpace* board = Managers::Board();
    // A full board gets the box as a reserve token instead of losing it.
    const int cell = board != nullptr ? board->TakeFreeCell() : -1;
    if (cell < 0) {
        if (TempItemManager* reserve = Managers::TempItem()) reserve->AddTempItem("NBox");
    } else {
        // The box goes into the saved cells at once, as the board only shows it at its next
        // lay-out.
        SetUnitData(cell, kNormalBox);
        SaveUnitData();
    }
    // The pickup is recorded whether the box took a cell or went to the reserve, so IsGetItem
    // reports it from now on.
    AppendIndex(_itemGetData, spawnIndex);
    Prefs::SetString(PrefKeys::ItemGetData, _itemGetData);
    Prefs::Save();
}

void DataManager::SetWoodData(int spawnIndex) {
    if (spawnIndex < 0) return;
    AppendIndex(_woodGetData, spawnIndex);
    Prefs::SetString(PrefKeys::WoodGetData, _woodGetData);
    Prefs::Save();
}

bool DataManager::IsGetItem(int index) const { return RecordHolds(_itemGetData, index); }

bool DataManager::IsGetWood(int index) const { return RecordHolds(_woodGetData, index); }

// Both records must be emptied together with their stored copies: a leftover 3 would make
// IsGetItem(3) or IsGetWood(3) true in the next stage. Nothing is flushed here.
void DataManager::ClearStageData() {
    ++_stagesCleared;
    _itemGetData.clear();
    _woodGetData.clear();
    Prefs::SetString(PrefKeys::WoodGetData, "");
    Prefs::SetString(PrefKeys::ItemGetData, "");
    Prefs::SetInt(PrefKeys::Coin, _coin);
}

void DataManager::SendRVEvent(const std::string& value) {
    Ostrevan::EventTracker::LogCustomEvent("RV", Ostrevan::EventTracker::Parameters{{"RV_Type", value}});
}

}  // namespace game
