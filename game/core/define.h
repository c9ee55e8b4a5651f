#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <limits>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/routine/routine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"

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

    // Bounds a save is read into. Merging has no upper level: the highest
    // unit level is the one whose stored highest level (level + 1) still fits
    // an int, and no merge goes past it. Strength stops growing long before
    // (UnitStats), which is the game's rule, not a bound of the save.
    static constexpr int MaxUnitLevel = std::numeric_limits<int>::max() - 1;
    static constexpr int MaxStageLevel = 1'000'000;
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
    // The tables in force (Balance), which are these unless a tool changed them.
    static int GetSpawnPrice(int level);
    static int GetTargetSpawnCount(int spawnLevel);
    static int GetWoodFillCount(int campLevel);

    static std::string_view Name(Scene scene);
    static std::string_view Name(Sound sound);
    static std::string_view Name(EffectType effect);
};

// Helpers many components share: the wait cache that keeps timed routines
// from allocating per wait, and child lookup by name.
class Util {
public:
    // The one wait object for exactly `waitSec` seconds, made on first request.
    static const engine::WaitForSeconds& WaitGet(float waitSec);

    // Recursive: the first T on `go` or a descendant (inactive ones included,
    // the object itself first) whose object is named `name`, or the first T at
    // all when `name` is empty. Not recursive: the T of the first direct child
    // so named that has one.
    template <class T>
    static T* FindChild(engine::GameObject* go, std::string_view name = {},
                        bool recursive = false) {
        if (go == nullptr) return nullptr;
        if (recursive) {
            for (T* component : go->GetComponentsInChildren<T>(true)) {
                if (name.empty() || component->GetGameObject().Name() == name) return component;
            }
            return nullptr;
        }
        for (engine::Transform* child : go->GetTransform().Children()) {
            engine::GameObject& object = child->GetGameObject();
            if (!name.empty() && object.Name() != name) continue;
            if (T* component = object.GetComponent<T>()) return component;
        }
        return nullptr;
    }

    // The object form: the child object so named, or nothing.
    static engine::GameObject* FindChild(engine::GameObject* go, std::string_view name = {},
                                         bool recursive = false);

    // The T on the child at `index` of `parent`, or nothing (also for no parent).
    template <class T>
    static T* ChildComponent(const engine::Transform* parent, std::size_t index) {
        engine::Transform* child = parent != nullptr ? parent->GetChild(index) : nullptr;
        return child != nullptr ? child->GetGameObject().GetComponent<T>() : nullptr;
    }
};

// Small operations on engine types that the game's wiring shares.
class Extension {
public:
    // Every earlier click handler goes: a button has exactly this one.
    static void AddButtonEvent(engine::Button& button, std::function<void()> action) {
        button.onClick.RemoveAllListeners();
        button.onClick.AddListener(std::move(action));
    }
};

}  // namespace game
