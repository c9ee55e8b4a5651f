/*
 * Copies descriptor 1 before pointing it at standard error, then writes each answer through the
 * copy; when that setup fails the channel stays closed and Write does nothing.
 */
#include "app/answer_channel.h"

#include <unistd.h>

#include <cstring>

#include <fmt/format.h>

#include "app/automation.h"
#include "engine/core/log.h"

namespace app {

AnswerChannel::AnswerChannel() {
    // Text already buffered must leave now, or it would come out on standard error after the
    // switch.
    std::fflush(stdout);
    const int answers = ::dup(STDOUT_FILENO);
    if (answers < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        engine::Log::Error(fmt::format("Cannot set up the answer stream: {}", std::strerror(errno)));
        if (answers >= 0) ::close(answers);
        return;
    }
    _out = ::fdopen(answers, "w");
}

AnswerChannel::~AnswerChannel() {
    if (_out) std::fclose(_out);
}

void AnswerChannel::Write(const Json& answer) {
    if (!_out) return;
    const std::string line = AnswerLine(answer);
    std::fwrite(line.data(), 1, line.size(), _out);
    std::fputc('\n', _out);
    std::fflush(_out);
}

}  // namespace app
