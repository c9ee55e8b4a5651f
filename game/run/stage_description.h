#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "game/core/define.h"

namespace game {

// One token of a stage description. Its index is its place in the token
// sequence, which also names pickups across attempts; slot k of the lane is
// column k mod 5, row k div 5.
struct StageToken {
    enum class Kind { Enemy, Cage, Item, Tnt, Wood, Boss, Invalid };

    Kind kind = Kind::Invalid;
    // Hit points of an enemy, unit level of a caged ally.
    std::uint64_t value = 0;
    int index = 0;
};

// Cuts a description at every " " and "\n" and reads each token. A token
// outside the format (an empty one included) reads as Invalid with one log
// line naming it and its index; it places nothing but keeps its slot, so the
// rest of the lane stands where the designer put it.
std::vector<StageToken> ReadStageDescription(std::string_view description);

// A caged ally is a unit of any level the board can hold.
inline constexpr std::uint64_t kMaxCageLevel = Define::MaxUnitLevel;

}  // namespace game
