#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "app/line_reader.h"

namespace app {

// Reads request lines on a thread of its own, which only enqueues them; the
// main thread takes them between frames, so a window keeps drawing while no
// request arrives.
class LinePump {
public:
    struct Item {
        LineReader::Status status;  // Line, TooLong or End
        std::string line;
    };

    LinePump(int fd, std::size_t maxLineLength);
    ~LinePump();
    LinePump(const LinePump&) = delete;
    LinePump& operator=(const LinePump&) = delete;

    // The next item, waiting at most `wait`; nothing when none came.
    std::optional<Item> Pop(std::chrono::milliseconds wait);

private:
    void Run();

    LineReader _reader;
    std::mutex _mutex;
    std::condition_variable _arrived;
    std::condition_variable _taken;
    std::deque<Item> _queue;
    std::atomic<bool> _stopping{false};
    std::thread _thread;
};

}  // namespace app
