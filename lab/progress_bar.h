#pragma once

#include <chrono>
#include <map>

namespace lab {

// The line on the terminal while the lab runs: players done, the stage
// levels reached, and the time left as the pace so far makes it. Off a
// terminal, a plain line at each tenth of the players instead.
class ProgressBar {
public:
    ProgressBar(int players, int stages);

    void Stage(int player, int stage);
    void Done(int player, int stage);
    // Redraws at most a few times a second.
    void Draw();
    void Finish();

private:
    double Share() const;

    int _players;
    int _stages;
    int _done = 0;
    int _lastTenth = 0;
    int _highest = 0;
    bool _terminal = false;
    std::map<int, int> _playing;  // stage reached by each player still playing
    std::chrono::steady_clock::time_point _start;
    std::chrono::steady_clock::time_point _drawn;
};

}  // namespace lab
