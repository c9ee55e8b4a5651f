#pragma once

#include <string_view>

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

// Defaults that are not the store's own (0 and "").
inline constexpr std::string_view DefaultUnitData =
    "-3,-3,0,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3";
inline constexpr int DefaultCoin = 50;
inline constexpr int DefaultHighLevel = 1;
inline constexpr int DefaultBossLevel = 1;
inline constexpr std::string_view DefaultBossHP = "0";
inline constexpr int DefaultWoodFillCount = 20;

}  // namespace PrefKeys

}  // namespace game
