#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include <glm/vec3.hpp>

namespace game {

// Enumerations, balance tables and tuning constants shared by every subsystem.
struct Define {
    // The member name is the scene's name when it is loaded.
    enum class Scene { Unknown, Loading, Game };

    // Audio channels; every member but MaxCount is one channel, named after it.
    enum class Sound { Effect0, Effect1, Effect2, Bgm, MaxCount };

    // The member name is the resource name of the effect's template.
    enum class EffectType {
        EnemyDie0,
        EnemyDie1,
        EnemyDie2,
        EnemyHit0,
        EnemyHit1,
        EnemyHit2,
        UnitDie,
        UnitSpawn,
        UnitMerge,
        GetReward,
        GetItem,
        FirstMergeEffect,
        Spark,
        TNTEffect,
        CampSpawn,
    };

    enum class ItemType { Normal, Purple };

    static constexpr std::array<std::string_view, 2> EnemyDataSplit{" ", "\n"};
    static constexpr float UnitSpeed = 5.0f;
    static constexpr glm::vec3 EnemyCheckBox{0.1f, 1.0f, 1.0f};

    // Indexed by spawn level (price) or unit level (sell value).
    static constexpr std::array<int, 15> SpawnPrice{50,  75,  100, 125, 150, 175, 200, 225,
                                                    250, 275, 300, 325, 350, 375, 400};
    // Purchases at a spawn level before it rises.
    static constexpr std::array<int, 18> TargetSpawnCount{48,  62,  77,  92,  102, 132,
                                                          144, 156, 178, 185, 201, 221,
                                                          244, 256, 312, 356, 412, 466};
    // Wood that finishes the camp of a camp level.
    static constexpr std::array<int, 14> WoodFillCount{20,   200,  500,  800,  600,  1200, 2300,
                                                       3500, 8500, 1000, 1100, 1200, 1300, 7580};

    // A level past the end of a table holds the table's last entry, so a
    // long-lived save never reads outside it.
    template <std::size_t N>
    static constexpr int At(const std::array<int, N>& table, int index) {
        if (index < 0) return table.front();
        if (static_cast<std::size_t>(index) >= N) return table.back();
        return table[static_cast<std::size_t>(index)];
    }
    static constexpr int GetSpawnPrice(int level) { return At(SpawnPrice, level); }
    static constexpr int GetTargetSpawnCount(int spawnLevel) {
        return At(TargetSpawnCount, spawnLevel);
    }
    static constexpr int GetWoodFillCount(int campLevel) { return At(WoodFillCount, campLevel); }

    static std::string_view Name(Scene scene);
    static std::string_view Name(Sound sound);
    static std::string_view Name(EffectType effect);
};

}  // namespace game
