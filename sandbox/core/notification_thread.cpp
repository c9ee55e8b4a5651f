/*
 * Runs posted callbacks one at a time on a worker, from a queue guarded by one mutex. Post wakes
 * the worker through _wake, and the worker signals _idle when the queue runs dry, which releases
 * Flush. Destruction delivers what is still queued before joining.
 */
#include "sandbox/core/notification_thread.h"

#include <exception>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace sandbox {

// Notifications reach the services and the log of the game that made the thread.
NotificationThread::NotificationThread()
    : _thread([this, &runtime = engine::Runtime::Current()] {
          // The runtime is captured by reference on the constructing thread, so it must outlive
          // the worker.
          engine::RuntimeScope scope(runtime);
          Run();
      }) {}

NotificationThread::~NotificationThread() {
    {
        const std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    _thread.join();
}

void NotificationThread::Post(std::function<void()> notification) {
    {
        const std::lock_guard lock(_mutex);
        _queue.push_back(std::move(notification));
    }
    _wake.notify_one();
}

void NotificationThread::Flush() {
    // On the worker this would wait for its own notification to end.
    if (OnWorker()) return;
    std::unique_lock lock(_mutex);
    // An empty queue is not enough: the last notification may still be running.
    _idle.wait(lock, [this] { return _queue.empty() && !_busy; });
}

void NotificationThread::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stop || !_queue.empty(); });
        if (_queue.empty()) return;  // stopping, and everything was delivered
        auto notification = std::move(_queue.front());
        _queue.pop_front();
        _busy = true;
        // Unlocked so that a notification can post others.
        lock.unlock();
        try {
            notification();
        } catch (const std::exception& error) {
            engine::Log::Exception(fmt::format("sandbox notification: {}", error.what()));
        }
        lock.lock();
        _busy = false;
        if (_queue.empty()) _idle.notify_all();
    }
}

}  // namespace sandbox
