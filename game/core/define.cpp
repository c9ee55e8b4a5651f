#include "game/core/define.h"

namespace game {

std::string_view Define::Name(Scene scene) {
    switch (scene) {
        case Scene::Unknown: return "Unknown";
        case Scene::Loading: return "Loading";
        case Scene::Game: return "Game";
    }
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
    static constexpr std::string_view kNames[] = {
        "EnemyDie0", "EnemyDie1", "EnemyDie2", "EnemyHit0",        "EnemyHit1",
        "EnemyHit2", "UnitDie",   "UnitSpawn", "UnitMerge",        "GetReward",
        "GetItem",   "FirstMergeEffect", "Spark", "TNTEffect", "CampSpawn",
    };
    const auto index = static_cast<std::size_t>(effect);
    return index < std::size(kNames) ? kNames[index] : std::string_view{};
}

}  // namespace game
