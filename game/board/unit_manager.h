#pragma once

#include "engine/scene/component.h"

namespace game {

// Creates, merges, sells and releases the player's units. One instance, on
// the hub's host object.
class UnitManager : public engine::Component {
public:
    // A free board cell drawn uniformly over the current board, or -1 when
    // the board has none.
    static int DrawEmptyCell();
};

}  // namespace game
