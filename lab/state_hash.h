#pragma once

#include <cstdint>

namespace engine {
class World;
}

namespace lab {

// The determinism hash of a game between two steps: the game's state fields
// (board, coins, levels, phase, popups...), every key of the preference
// store, committed or pending, and where each active object stands.
std::uint64_t StateHash(engine::World& world);

}  // namespace lab
