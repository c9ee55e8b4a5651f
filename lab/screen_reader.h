#pragma once

#include <optional>

#include <glm/vec2.hpp>

#include "lab/observation.h"

namespace lab {

class SimGame;

// Reads what the player sees; finds where on the screen a touch must land.
class ScreenReader {
public:
    explicit ScreenReader(SimGame& game) : _game(game) {}

    Observation Read() const;
    // The screen point of board cell `cell`, or nothing when the board has
    // no such cell or no camera shows it.
    std::optional<glm::vec2> CellPoint(int cell) const;
    // The sell bin's screen point while it is out.
    std::optional<glm::vec2> SellBinPoint() const;

private:
    SimGame& _game;
};

}  // namespace lab
