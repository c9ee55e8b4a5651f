#pragma once

#include <algorithm>
#include <array>

namespace platform {

// How long before a frame is due the frame-rate cap's sleep must end, the
// rest of the wait being spent watching the clock: the longest of the recent
// oversleeps, and a little. A sleep overruns by a tenth of a millisecond on a
// quiet machine and by several on a busy one, where a fixed margin would
// miss the deadline; a quiet machine then spins for no more than it needs.
class WakeMargin {
public:
    static constexpr double kLeastMs = 0.5;
    static constexpr double kMostMs = 4.0;
    static constexpr double kSlackMs = 0.25;
    // Oversleeps remembered: two seconds of frames at 60 a second.
    static constexpr int kRemembered = 120;

    WakeMargin() { _recent.fill(kFirstGuessMs); }

    double Ms() const { return std::clamp(*std::max_element(_recent.begin(), _recent.end()) + kSlackMs, kLeastMs, kMostMs); }
    // How much later than asked a sleep ended.
    void Overslept(double ms) {
        _recent[static_cast<std::size_t>(_next)] = std::max(ms, 0.0);
        _next = (_next + 1) % kRemembered;
    }

private:
    // Until the machine shows its own: a margin of 1.5 ms.
    static constexpr double kFirstGuessMs = 1.25;
    std::array<double, kRemembered> _recent{};
    int _next = 0;
};

}  // namespace platform
