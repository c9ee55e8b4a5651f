#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace lab {

// One worker process of a lab run, as the parent sees it: it reads the
// numbers of the players to play, a line each, on its standard input and
// says on its standard output what they did.
struct WorkerProcess {
    int index = 0;
    pid_t pid = -1;
    int in = -1;   // where it is handed players; closed when none is left
    int out = -1;
    std::string pending;
    int current = -1;  // the player handed over and not yet ended
    int stage = 0;     // reached by the current player
};

// The players not yet handed to a worker, in order.
struct PlayerQueue {
    int next = 0;
    int last = 0;

    // Hands `w` the next player, or closes its input when none is left.
    void HandTo(WorkerProcess& w);
};

// Starts `w` as this executable with `baseArgs` and "--worker N"; false
// when it cannot be started.
bool Spawn(WorkerProcess& w, const std::vector<std::string>& baseArgs);

}  // namespace lab
