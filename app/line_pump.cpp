/*
 * Hands input lines from a reading thread to whoever calls Pop, through a bounded queue under one
 * mutex. Run waits on _taken while the queue is full and Pop waits on _arrived while it is empty,
 * each waking the other.
 */
#include "app/line_pump.h"

#include "engine/core/runtime.h"

namespace app {
namespace {
// Keeps a fast writer from filling memory ahead of the frames.
constexpr std::size_t kMaxQueued = 256;
constexpr int kPollMs = 50;
}  // namespace

// The runtime is looked up on the constructing thread, then made current on the new one.
LinePump::LinePump(int fd, std::size_t maxLineLength)
    : _reader(fd, maxLineLength), _thread([this, &runtime = engine::Runtime::Current()] {
          // The reader logs what fails into its game's log.
          engine::RuntimeScope scope(runtime);
          Run();
      }) {}

LinePump::~LinePump() {
    _stopping = true;
    _taken.notify_all();
    _thread.join();
}

void LinePump::Run() {
    std::string line;
    while (!_stopping) {
        const auto status = _reader.Next(line, kPollMs);
        if (status == LineReader::Status::Idle) continue;
        std::unique_lock lock(_mutex);
        _taken.wait(lock, [&] { return _stopping || _queue.size() < kMaxQueued; });
        if (_stopping) return;
        _queue.push_back({status, status == LineReader::Status::Line ? std::move(line) : std::string{}});
        _arrived.notify_one();
        // End is queued before the thread leaves, so Pop still delivers it.
        if (status == LineReader::Status::End) return;
    }
}

std::optional<LinePump::Item> LinePump::Pop(std::chrono::milliseconds wait) {
    std::unique_lock lock(_mutex);
    if (!_arrived.wait_for(lock, wait, [&] { return !_queue.empty(); })) return std::nullopt;
    Item item = std::move(_queue.front());
    _queue.pop_front();
    _taken.notify_one();
    return item;
}

}  // namespace app
