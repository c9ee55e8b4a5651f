#pragma once

#include <functional>

#include "engine/scene/component.h"

namespace Ostrevan {

// Brings work from other threads (the outside services' notifications) to the
// main thread: any thread enqueues, and the dispatcher's frame step runs the
// actions in the order they were enqueued, until the queue is empty, so an
// action that enqueues another has it run in the same frame. No lock is held
// while an action runs. One dispatcher
// per game, on the object "OstrevanMainThreadDispatcher", kept across
// scene loads.
class MainThreadDispatcher final : public engine::Component {
public:
    // The live dispatcher, made on first use. Main thread only: the layer
    // makes it before any outside service can call back.
    static MainThreadDispatcher& Instance();
    static MainThreadDispatcher* InstanceOrNull();

    // Any thread. The queue outlives a dispatcher, so work enqueued while a
    // new one is made is not lost.
    static void Enqueue(std::function<void()> action);

    // Actions waiting for the next frame step.
    static std::size_t Pending();
    // Drops every waiting action (tests and the end of a session).
    static void ClearQueue();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace Ostrevan
