#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace sandbox {

// A worker thread of its own that delivers a service's notifications in the
// order they were posted, as a real service's callback thread does.
class NotificationThread {
public:
    NotificationThread();
    ~NotificationThread();
    NotificationThread(const NotificationThread&) = delete;
    NotificationThread& operator=(const NotificationThread&) = delete;

    // Any thread.
    void Post(std::function<void()> notification);
    // Posts and waits until it has been delivered: the answer still comes on
    // the worker, but a headless frame always sees it at the same point.
    void Deliver(std::function<void()> notification) {
        Post(std::move(notification));
        Flush();
    }
    // Waits until everything posted so far has been delivered, so that a
    // headless frame sees the same notifications every run. Never call it
    // from a notification.
    void Flush();
    bool OnWorker() const { return std::this_thread::get_id() == _thread.get_id(); }

private:
    void Run();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<std::function<void()>> _queue;
    bool _busy = false;
    bool _stop = false;
    std::thread _thread;
};

}  // namespace sandbox
