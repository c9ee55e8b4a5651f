/*
 * Keeps two clocks of game time, one from the start of a run and one from the last change of view,
 * and gives a reason once either passes its bound.
 */
#include "lab/stall_watch.h"

#include <fmt/format.h>

namespace lab {

std::optional<std::string> StallWatch::Look(double now, std::uint64_t view, bool inRun) {
    if (!inRun) {
        _runSince.reset();
    } else if (!_runSince) {
        _runSince = now;
    } else if (now - *_runSince > _bounds.attemptSeconds) {
        return fmt::format("the stage attempt has not ended after {:.0f} game seconds", now - *_runSince);
    }
    // A run within its bound restarts the still clock at each look, so a quiet run is never called
    // still.
    if (!_seen || view != _view || inRun) {
        _seen = true;
        _view = view;
        _viewSince = now;
        return std::nullopt;
    }
    if (now - _viewSince > _bounds.stillSeconds) {
        return fmt::format("no touch has moved the game on for {:.0f} game seconds", now - _viewSince);
    }
    return std::nullopt;
}

}  // namespace lab
