#include "services/core/main_thread_dispatcher.h"

#include <deque>
#include <exception>
#include <mutex>

#include <fmt/format.h>

#include "engine/core/contract.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "services/core/service_layer.h"

namespace Ostrevan {
namespace {

// Dropped with the layer: what was queued for an ended session never runs.
struct Queue {
    std::mutex lock;
    std::deque<std::function<void()>> commands;
};

Queue& Q() { return ServiceLayerState::Get<Queue>(); }

// The live dispatcher lives in the game's world, across sessions of the layer.
struct Live {
    MainThreadDispatcher* instance = nullptr;
};

MainThreadDispatcher*& LiveInstance() { return engine::Runtime::Current().Get<Live>().instance; }

}  // namespace

MainThreadDispatcher& MainThreadDispatcher::Instance() {
    ENGINE_MAIN_THREAD("MainThreadDispatcher instances");
    if (LiveInstance() == nullptr) {
        engine::GameObject& host = engine::World::Current().CreateObject("OstrevanMainThreadDispatcher");
        engine::World::Current().DontDestroyOnLoad(host);
        host.AddComponent<MainThreadDispatcher>();
    }
    return *LiveInstance();
}

MainThreadDispatcher* MainThreadDispatcher::InstanceOrNull() { return LiveInstance(); }

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
    if (!action) return;
    Queue& queue = Q();
    const std::lock_guard lock(queue.lock);
    queue.commands.push_back(std::move(action));
}

std::size_t MainThreadDispatcher::Pending() {
    Queue& queue = Q();
    const std::lock_guard lock(queue.lock);
    return queue.commands.size();
}

void MainThreadDispatcher::ClearQueue() {
    Queue& queue = Q();
    const std::lock_guard lock(queue.lock);
    queue.commands.clear();
}

void MainThreadDispatcher::Awake() {
    if (LiveInstance() != nullptr && LiveInstance() != this) {
        GetWorld().Destroy(GetGameObject());
        return;
    }
    LiveInstance() = this;
}

void MainThreadDispatcher::Update() {
    // The actions run outside the lock: one that waits for a service's
    // thread (which may be enqueuing) must not deadlock. Taking the queue in
    // batches keeps the order, and what the actions enqueue runs in this frame.
    for (;;) {
        std::deque<std::function<void()>> batch;
        {
            Queue& queue = Q();
            const std::lock_guard lock(queue.lock);
            if (queue.commands.empty()) return;
            batch.swap(queue.commands);
        }
        for (auto& action : batch) {
            // One failing action must not hold back the ones queued after it.
            try {
                action();
            } catch (const std::exception& error) {
                engine::Log::Exception(fmt::format("MainThreadDispatcher: {}", error.what()));
            }
        }
    }
}

void MainThreadDispatcher::OnDestroy() {
    if (LiveInstance() == this) LiveInstance() = nullptr;
}

}  // namespace Ostrevan
