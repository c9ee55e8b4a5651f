#pragma once

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>

#include "game/core/define.h"

namespace game {

// Every key the game keeps in the preference store, with the value a read
// gives while the key is absent. The one list: nothing else spells a key.
namespace PrefKeys {

// Text keys.
inline constexpr std::string_view UnitData = "UnitData";
inline constexpr std::string_view ItemGetData = "ItemGetData";
inline constexpr std::string_view WoodGetData = "WoodGetData";
inline constexpr std::string_view BossHP = "BossHP";
inline constexpr std::string_view BossMaxHP = "BossMaxHP";
inline constexpr std::string_view StageData = "StageData";
inline constexpr std::string_view TempItemData = "TempItemData";
inline constexpr std::string_view StarterEndTime = "StarterEndTime";  // presence is tested

// Integer keys.
inline constexpr std::string_view Coin = "Coin";
inline constexpr std::string_view HighLevel = "HighLevel";
inline constexpr std::string_view BossLevel = "BossLevel";
inline constexpr std::string_view Level = "Level";
inline constexpr std::string_view SpawnCount = "SpawnCount";
inline constexpr std::string_view SpawnLevel = "SpawnLevel";
inline constexpr std::string_view ClearZero = "ClearZero";
inline constexpr std::string_view IsHaptic = "IsHaptic";  // 1 = haptics off
inline constexpr std::string_view IsAudio = "IsAudio";    // 1 = sound off
inline constexpr std::string_view TutorialDone = "Tutorial_Done";
inline constexpr std::string_view StageLevel = "StageLevel";
inline constexpr std::string_view CampLevel = "CampLevel";
inline constexpr std::string_view WoodFillCount = "WoodFillCount";
inline constexpr std::string_view WoodCount = "WoodCount";
inline constexpr std::string_view StarterPack = "StarterPack";
inline constexpr std::string_view ShowStarterPack = "ShowStarterPack";
inline constexpr std::string_view StarterPackTimeOut = "StarterPackTimeOut";
inline constexpr std::string_view StarterRVCount = "StarterRVCount";
// The stage level whose boss was defeated before that stage was won.
inline constexpr std::string_view BossDownLevel = "BossDownLevel";
// The first-time hints the player has done (data/first_hints.h), one bit each.
inline constexpr std::string_view HintsDone = "HintsDone";

// Defaults that are not the store's own (0 and "").
inline constexpr std::string_view DefaultUnitData =
    "-3,-3,0,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3";
inline constexpr int DefaultCoin = 50;
inline constexpr int DefaultHighLevel = 1;
inline constexpr int DefaultBossLevel = 1;
inline constexpr std::string_view DefaultBossHP = "0";
inline constexpr int DefaultWoodFillCount = 20;
inline constexpr int DefaultBossDownLevel = -1;

// The values each integer key may hold. A read brings a stored value outside
// them back inside (stored_value.h), so no table indexed by it and no sum
// built on it can go wrong, whatever a damaged or tampered save holds.
struct IntRange {
    std::string_view key;
    int low;
    int high;
};

// Counts that only ever grow by small steps keep headroom for them.
inline constexpr int MaxCount = 1'000'000'000;

inline constexpr IntRange IntRanges[] = {
    {Coin, 0, std::numeric_limits<int>::max()},  // sums saturate (DataManager)
    {HighLevel, 1, Define::MaxUnitLevel + 1},
    {BossLevel, 1, 6},
    {Level, 0, Define::MaxStageLevel},
    {SpawnCount, 0, *std::max_element(Define::TargetSpawnCount.begin(),
                                      Define::TargetSpawnCount.end()) - 1},
    {SpawnLevel, 0, Define::MaxUnitLevel},
    {ClearZero, 0, 1},
    {IsHaptic, 0, 1},
    {IsAudio, 0, 1},
    {TutorialDone, 0, 2},
    {StageLevel, 0, Define::MaxStageLevel},
    {CampLevel, 0, 9},
    {WoodFillCount, 0, *std::max_element(Define::WoodFillCount.begin(),
                                         Define::WoodFillCount.end())},
    {WoodCount, 0, MaxCount},
    {StarterPack, 0, 1},
    {ShowStarterPack, 0, 1},
    {StarterPackTimeOut, 0, 1},
    {StarterRVCount, 0, MaxCount},
    {BossDownLevel, -1, Define::MaxStageLevel},
    {HintsDone, 0, 7},
};

constexpr std::optional<IntRange> RangeOf(std::string_view key) {
    for (const IntRange& range : IntRanges) {
        if (range.key == key) return range;
    }
    return std::nullopt;
}

constexpr bool HoldsDefault(std::string_view key, int value) {
    const std::optional<IntRange> range = RangeOf(key);
    return range && value >= range->low && value <= range->high;
}
static_assert(HoldsDefault(Coin, DefaultCoin) && HoldsDefault(HighLevel, DefaultHighLevel) &&
              HoldsDefault(BossLevel, DefaultBossLevel) &&
              HoldsDefault(WoodFillCount, DefaultWoodFillCount) &&
              HoldsDefault(BossDownLevel, DefaultBossDownLevel));

}  // namespace PrefKeys

}  // namespace game
