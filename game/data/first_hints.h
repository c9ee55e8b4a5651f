#pragma once

namespace game::FirstHints {

// A first-time hint, shown until the player has done what it says once.
enum class Hint : int {
    HoldWood = 1,   // the wood button is held to build the camp
    CampCount = 2,  // the camp's number is the wood it still needs
    OpenBox = 4,    // a box on the board opens with a tap
};

bool Done(Hint hint);
// Stored and flushed at once: a done hint never comes back.
void MarkDone(Hint hint);

}  // namespace game::FirstHints
