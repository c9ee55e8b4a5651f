#pragma once

#include <array>
#include <string>
#include <vector>

namespace game {

// The player's board, coins and pickup records of the current stage, kept in
// memory and written to the preference store.
class DataManager {
public:
    static constexpr int kCells = 25;
    // Board data values; 0 or more is a unit of that unit level.
    static constexpr int kEmpty = -3;
    static constexpr int kPurpleBox = -2;
    static constexpr int kNormalBox = -1;

    void Init() { GetData(); }
    // Reads the saved progress. A damaged value is read as far as it is
    // valid, with one log line saying what was dropped.
    void GetData();

    const std::array<int, kCells>& GetUnitData() const { return UnitData; }
    int GetCoin() const { return _coin; }
    int GetHighLevel() const { return _highLevel; }

    // In memory only; SaveUnitData stores the board.
    void SetUnitData(int gridIndex, int level);
    void SaveUnitData();
    void SaveCoinData();

    // Stored without a flush: the caller flushes when the coins must survive
    // a kill (SaveCoinData), else the next flush or the exit takes them.
    void AddCoin(int coin);
    // Never below 0; stored without a flush.
    void UseCoin(int coin);
    // Raises the highest level (unit level + 1) and opens the new-level popup.
    void SetHighLevel(int level);

    // A pickup of the current stage was taken.
    void SetItemData(int spawnIndex);
    void SetWoodData(int spawnIndex);
    // Entries are compared as whole numbers: 13 is not 3.
    bool IsGetItem(int index) const;
    bool IsGetWood(int index) const;
    // The stage was won: its pickups may be taken again.
    void ClearStageData();
    // Stage wins in this process: a pickup taken under an earlier count
    // belongs to a stage that has ended, whose record is gone.
    int StagesCleared() const { return _stagesCleared; }

    bool UseHaptic() const { return _useHaptic; }
    void SetUseHaptic(bool on) { _useHaptic = on; }
    bool UseSound() const { return _useSound; }
    void SetUseSound(bool on) { _useSound = on; }

    // Reports a paid rewarded video with its placement ("RewardBox",
    // "StarterRV", "NewLevel", "Roulette"): the first thing each reward does.
    static void SendRVEvent(const std::string& value);

    static std::string FormatUnitData(const std::array<int, kCells>& data);

    std::array<int, kCells> UnitData{};
    int BossLevel = 1;

private:
    std::string _itemGetData;
    std::string _woodGetData;
    int _highLevel = 1;
    int _coin = 0;
    int _stagesCleared = 0;
    bool _useHaptic = false;
    bool _useSound = false;
};

// Comma-separated whole numbers, as the pickup records are stored.
std::vector<int> ParseIndexList(const std::string& text, bool* damaged = nullptr);

}  // namespace game
