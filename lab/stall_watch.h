#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace lab {

// Tells a game that is slow from one that will not move on: a stage attempt
// that has not ended after a bound of game time, or a screen that no touch
// has changed for a while outside a run.
class StallWatch {
public:
    struct Bounds {
        double attemptSeconds = 900.0;
        double stillSeconds = 180.0;
    };

    explicit StallWatch(Bounds bounds) : _bounds(bounds) {}

    // What the player saw at game time `now`: `view` sums up the screen and
    // the store (equal sums, nothing moved), `inRun` whether an attempt is on.
    // The reason once the game is stuck, else nothing.
    std::optional<std::string> Look(double now, std::uint64_t view, bool inRun);

private:
    Bounds _bounds;
    std::optional<double> _runSince;
    std::uint64_t _view = 0;
    double _viewSince = 0.0;
    bool _seen = false;
};

}  // namespace lab
