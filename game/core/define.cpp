/*
 * Holds the lookups shared across the game: balance tables by level, enum names, cached waits and
 * child search. The three table getters read Balance::Current() on each call, so a balance set
 * later takes effect at once. Cached waits live in the engine runtime, one set per game.
 */
#include "game/core/define.h"

#include "game/core/balance.h"

#include <map>
#include <memory>

#include "engine/core/runtime.h"

namespace game {
namespace {

// A level past the end of a table holds its last entry, as Define::At does.
int Entry(const std::vector<int>& table, int index) {
    if (table.empty()) return 0;
    // The sign is checked before the cast, which would turn -1 into a huge index. With {10, 20,
    // 30}, index -1 gives 10, 1 gives 20 and 7 gives 30; an empty table gives 0.
    if (index < 0) return table.front();
    if (static_cast<std::size_t>(index) >= table.size()) return table.back();
    return table[static_cast<std::size_t>(index)];
}

}  // namespace

int Define::GetSpawnPrice(int level) { return Entry(Balance::Current().spawnPrice, level); }
int Define::GetTargetSpawnCount(int spawnLevel) { return Entry(Balance::Current().targetSpawnCount, spawnLevel); }
int Define::GetWoodFillCount(int campLevel) { return Entry(Balance::Current().woodFillCount, campLevel); }

std::string_view Define::Name(Scene scene) {
    switch (scene) {
        case Scene::Unknown: return "Unknown";
        case Scene::Loading: return "Loading";
        case Scene::Game: return "Game";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "Unknown";
}

std::string_view Define::Name(Sound sound) {
    switch (sound) {
        case Sound::Effect0: return "Effect0";
        case Sound::Effect1: return "Effect1";
        case Sound::Effect2: return "Effect2";
        case Sound::Bgm: return "Bgm";
        case Sound::MaxCount: return "MaxCount";
    }
    return "MaxCount";
}

std::string_view Define::Name(EffectType effect) {
    // Indexed by the enum's value, so the order must match EffectType: entry 7 is "UnitSpawn". A
    // new effect needs its name at the same position.
    static constexpr std::string_view kNames[] = {
        "EnemyDie0", "EnemyDie1", "EnemyDie2", "EnemyHit0",        "EnemyHit1",
        "EnemyHit2", "UnitDie",   "UnitSpawn", "UnitMerge",        "GetReward",
        "GetItem",   "FirstMergeEffect", "Spark", "TNTEffect", "CampSpawn",
    };
    const auto index = static_cast<std::size_t>(effect);
    // A value past the table gives an empty name; a negative one becomes a huge index and ends up
    // there too.
    return index < std::size(kNames) ? kNames[index] : std::string_view{};
}

const engine::WaitForSeconds& Util::WaitGet(float waitSec) {
    // Keyed by the exact float; node-based so handed-out references stay
    // valid. One per game, as the routines that wait on them are.
    struct Waits {
        std::map<float, std::unique_ptr<engine::WaitForSeconds>> bySeconds;
    };
    // The first request for a duration leaves a null slot that is filled below; later ones get the
    // same object. Exact keys mean that 0.1f and a sum that only comes close to it get separate
    // entries.
    auto& slot = engine::Runtime::Current().Get<Waits>().bySeconds[waitSec];
    if (!slot) slot = std::make_unique<engine::WaitForSeconds>(waitSec);
    return *slot;
}

// Searches by Transform, which leads back to its object, so the typed FindChild does the matching
// for both forms.
engine::GameObject* Util::FindChild(engine::GameObject* go, std::string_view name,
                                    bool recursive) {
    engine::Transform* found = FindChild<engine::Transform>(go, name, recursive);
    return found != nullptr ? &found->GetGameObject() : nullptr;
}

}  // namespace game
