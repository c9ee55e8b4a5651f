/*
 * Starts further copies of the running program as workers and feeds them player numbers. Spawn
 * ties a child's standard input and output to w.in and w.out; HandTo then writes one number per
 * line, and closes w.in once the queue has run out.
 */
#include "lab/worker_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <utility>

#include <fmt/format.h>

extern char** environ;

namespace lab {

void PlayerQueue::HandTo(WorkerProcess& w) {
    if (w.in < 0) return;
    if (next >= last) {
        ::close(std::exchange(w.in, -1));
        return;
    }
    const std::string line = fmt::format("{}\n", next);
    // next moves on only after a whole line is written, so a number that could not be handed over
    // stays in the queue.
    if (::write(w.in, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
        ::close(std::exchange(w.in, -1));
        return;
    }
    w.current = next++;
    w.stage = 0;
}

bool Spawn(WorkerProcess& w, const std::vector<std::string>& baseArgs) {
    std::vector<std::string> args = baseArgs;
    args.insert(args.end(), {"--worker", std::to_string(w.index)});
    // These pointers lead into args, which must stay unchanged until posix_spawn returns.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int in[2], out[2];
    // Without O_CLOEXEC a later worker would inherit the write end of this pipe, and closing w.in
    // would no longer end this worker's input.
    if (::pipe2(in, O_CLOEXEC) != 0) return false;
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    const int status = posix_spawn(&w.pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    if (status != 0) {
        ::close(in[1]);
        ::close(out[0]);
        return false;
    }
    w.in = in[1];
    w.out = out[0];
    w.current = -1;
    return true;
}

}  // namespace lab
