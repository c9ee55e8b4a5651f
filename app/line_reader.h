#pragma once

#include <cstddef>
#include <string>

namespace app {

// Reads lines from a file descriptor while holding at most about `maxLength`
// bytes of any one line: the rest of an over-long line is skipped as it
// arrives, never stored.
class LineReader {
public:
    enum class Status {
        Line,     // `line` holds the next line, without its end
        TooLong,  // a line longer than the limit went by
        Idle,     // nothing arrived within the wait
        End,      // end of input (or a read error, logged)
    };

    LineReader(int fd, std::size_t maxLength);

    // Waits at most `timeoutMs` for input (-1: as long as it takes).
    Status Next(std::string& line, int timeoutMs);

private:
    bool TakeLine(std::string& line, Status& status);

    int _fd;
    std::size_t _maxLength;
    std::string _pending;
    std::size_t _scanned = 0;
    bool _skipping = false;
    bool _ended = false;
};

}  // namespace app
