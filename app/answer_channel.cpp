/*
 * Answers go out through a private duplicate of the original standard output, made once at
 * construction. Write turns an answer into a line and loops until the kernel has taken all its
 * bytes; a failure there latches, so later calls return false without touching the stream. A
 * failed setup leaves the descriptor at -1, which makes both IsOpen and Write false.
 */
#include "app/answer_channel.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include <fmt/format.h>

#include "app/automation.h"
#include "engine/core/log.h"

namespace app {

AnswerChannel::AnswerChannel() {
    // Text still buffered in stdio belongs to the old stream; flushed after the dup2 it would come
    // out on standard error.
    std::fflush(stdout);
    const int answers = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    if (answers < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        engine::Log::Error(fmt::format("Cannot set up the answer stream: {}", std::strerror(errno)));
        if (answers >= 0) ::close(answers);
        return;
    }
    _out = answers;
}

AnswerChannel::~AnswerChannel() {
    if (_out >= 0) ::close(_out);
}

bool AnswerChannel::Write(const Json& answer) {
    if (_out < 0 || _failed) return false;
    std::string line = AnswerLine(answer);
    line += '\n';
    std::string_view rest = line;
    while (!rest.empty()) {
        const ssize_t wrote = ::write(_out, rest.data(), rest.size());
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0 && errno == EAGAIN) {
            // A non-blocking stream handed down to us: wait for room, as a blocking one would.
            pollfd room{_out, POLLOUT, 0};
            if (::poll(&room, 1, -1) >= 0) continue;
        }
        if (wrote <= 0) {
            _failed = true;
            engine::Log::Error(fmt::format("Cannot write an answer to standard output ({}); the game quits",
                                           wrote < 0 ? std::strerror(errno) : "nothing written"));
            return false;
        }
        // A pipe may take part of a line: 60 of 100 bytes written leaves 40 for the next pass.
        rest.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return true;
}

}  // namespace app
