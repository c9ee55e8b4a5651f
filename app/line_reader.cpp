/*
 * Cuts the bytes of a file descriptor into lines. `Next` asks `TakeLine` for a line already in
 * `_pending`, and polls and reads only when there is none. An over-long line turns on `_skipping`,
 * which drops its bytes up to the newline. End of input or a read error sets `_ended`, and what is
 * still buffered is reported before End.
 */
#include "app/line_reader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "engine/core/log.h"

namespace app {
namespace {
constexpr std::size_t kChunk = 64 * 1024;
}

LineReader::LineReader(int fd, std::size_t maxLength) : _fd(fd), _maxLength(maxLength) {}

bool LineReader::TakeLine(std::string& line, Status& status) {
    // Resumes where the last search stopped, so a long line arriving in pieces is not searched
    // from its start each time.
    const auto end = _pending.find('\n', _scanned);
    if (end == std::string::npos) {
        _scanned = _pending.size();
        // With a limit of 10, ten bytes without a newline are kept, and the eleventh starts the
        // skipping.
        if (_pending.size() > _maxLength) {
            _skipping = true;
            _pending.clear();
            _scanned = 0;
        }
        return false;
    }
    if (_skipping) {
        _skipping = false;
        status = Status::TooLong;
    } else if (end > _maxLength) {
        // One read can bring in a whole over-long line, newline included, before skipping ever
        // starts. A '\r' before the newline counts towards the limit.
        status = Status::TooLong;
    } else {
        line.assign(_pending, 0, end);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        status = Status::Line;
    }
    _pending.erase(0, end + 1);
    _scanned = 0;
    return true;
}

LineReader::Status LineReader::Next(std::string& line, int timeoutMs) {
    Status status = Status::Idle;
    for (;;) {
        if (TakeLine(line, status)) return status;
        if (_ended) {
            // A last line without its newline still counts.
            if (_skipping || !_pending.empty()) {
                status = _skipping ? Status::TooLong : Status::Line;
                if (!_skipping) line = std::move(_pending);
                _pending.clear();
                _skipping = false;
                return status;
            }
            return Status::End;
        }

        pollfd watch{_fd, POLLIN, 0};
        const int ready = ::poll(&watch, 1, timeoutMs);
        // Part of a line may be waiting in `_pending`; it stays there for the next call.
        if (ready == 0) return Status::Idle;
        if (ready < 0) {
            // A signal is no error: the caller gets control back and can check whether to stop.
            if (errno == EINTR) return Status::Idle;
            engine::Log::Error(fmt::format("Reading requests failed: {}", std::strerror(errno)));
            _ended = true;
            continue;
        }

        const std::size_t old = _pending.size();
        _pending.resize(old + kChunk);
        const ssize_t got = ::read(_fd, _pending.data() + old, kChunk);
        if (got < 0) {
            _pending.resize(old);
            if (errno == EINTR || errno == EAGAIN) return Status::Idle;
            engine::Log::Error(fmt::format("Reading requests failed: {}", std::strerror(errno)));
            _ended = true;
            continue;
        }
        _pending.resize(old + static_cast<std::size_t>(got));
        if (got == 0) _ended = true;
        // Bytes of a line being skipped are dropped as soon as they are read.
        if (_skipping) {
            const auto end = _pending.find('\n');
            if (end == std::string::npos) {
                _pending.clear();
            } else {
                // The newline itself is kept, so that the next `TakeLine` finds it, ends the
                // skipping and reports TooLong once.
                _pending.erase(0, end);
            }
            _scanned = 0;
        }
    }
}

}  // namespace app
