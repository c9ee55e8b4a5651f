/*
 * Folds the game's state fields, the preference store and the world's objects into one 64-bit
 * number, in that order. The order counts as much as the values, so equal games give equal sums
 * only when fields, keys and objects are walked in the same order.
 */
#include "lab/state_hash.h"

#include "engine/core/fnv_hash.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/world.h"
#include "game/game.h"

namespace lab {
namespace {

void AddValue(engine::FnvHash& hash, const engine::PrefValue& value) {
    std::visit([&](const auto& v) {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
            hash.Add(std::string_view(v));
        } else {
            hash.Add(v);
        }
    }, value);
}

}  // namespace

std::uint64_t StateHash(engine::World& world) {
    engine::FnvHash hash;
    for (const auto& [name, field] : game::GameStateFields()) {
        hash.Add(std::string_view(name));
        if (const auto value = field()) hash.Add(std::string_view(value->dump()));
    }
    for (const auto& [key, value] : engine::Prefs::Stored()) {
        hash.Add(std::string_view(key));
        AddValue(hash, value);
    }
    for (const auto& [key, value] : engine::Prefs::Pending()) {
        hash.Add(std::string_view(key));
        // A pending key without a value adds its name alone, which still tells it from a key that
        // is not pending at all.
        if (value) AddValue(hash, *value);
    }
    world.ForEachObject(
        [&](engine::GameObject& object) {
            hash.Add(std::string_view(object.Name()));
            const glm::vec3 p = object.GetTransform().Position();
            hash.Add(p.x);
            hash.Add(p.y);
            hash.Add(p.z);
        },
        false);
    return hash.value;
}

}  // namespace lab
