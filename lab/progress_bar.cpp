/*
 * Counts finished and playing players and prints the progress to stderr. Stage and Done feed the
 * counts, Share turns them into a fraction of the whole run, and Draw works out the time left from
 * that fraction.
 */
#include "lab/progress_bar.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include <fmt/format.h>

namespace lab {
namespace {

std::string Duration(double seconds) {
    // Rounded before it is split, so 59.6 gives 1m00s; 3725 gives 1h02m.
    const auto s = static_cast<long>(seconds + 0.5);
    if (s >= 3600) return fmt::format("{}h{:02}m", s / 3600, s / 60 % 60);
    return fmt::format("{}m{:02}s", s / 60, s % 60);
}

}  // namespace

ProgressBar::ProgressBar(int players, int stages)
    : _players(players), _stages(std::max(1, stages)), _terminal(::isatty(STDERR_FILENO) != 0),
      _start(std::chrono::steady_clock::now()) {}

void ProgressBar::Stage(int player, int stage) {
    _playing[player] = stage;
    _highest = std::max(_highest, stage);
}

void ProgressBar::Done(int player, int stage) {
    _playing.erase(player);
    _highest = std::max(_highest, stage);
    ++_done;
}

double ProgressBar::Share() const {
    double share = _done;
    // A playing player counts as part of a finished one, capped at 1: of 4 players, one done and
    // one at stage 50 of 100 make 1.5 / 4 = 0.375.
    for (const auto& [player, stage] : _playing) share += std::min(1.0, static_cast<double>(stage) / _stages);
    return share / std::max(1, _players);
}

void ProgressBar::Draw() {
    const auto now = std::chrono::steady_clock::now();
    const double elapsed = std::chrono::duration<double>(now - _start).count();
    const double share = Share();
    // A share of 0.25 after 60 s leaves 60 x 0.75 / 0.25 = 180 s. Up to 1% there is too little to
    // go by.
    const std::string left = share > 0.01 ? Duration(elapsed * (1.0 - share) / share) : "?";
    if (!_terminal) {
        const int tenth = _done * 10 / std::max(1, _players);
        if (tenth > _lastTenth) {
            _lastTenth = tenth;
            fmt::print(stderr, "lab: {}/{} players done, highest stage level {}, {} left\n", _done, _players,
                       _highest, left);
        }
        return;
    }
    if (now - _drawn < std::chrono::milliseconds(200)) return;
    _drawn = now;
    constexpr int kWidth = 30;
    const int filled = std::clamp(static_cast<int>(share * kWidth), 0, kWidth);
    // The return rewrites the same line, and the trailing spaces cover the tail of a slightly
    // longer one.
    fmt::print(stderr, "\r[{}{}] {}/{} players  stage {}/{}  {} left   ", std::string(filled, '#'),
               std::string(kWidth - filled, '.'), _done, _players, _highest, _stages, left);
    std::fflush(stderr);
}

void ProgressBar::Finish() {
    if (_terminal) fmt::print(stderr, "\n");
}

}  // namespace lab
