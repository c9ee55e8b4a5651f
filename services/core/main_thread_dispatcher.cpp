#include "services/core/main_thread_dispatcher.h"

#include <deque>
#include <exception>
#include <mutex>

#include <fmt/format.h>

#include "engine/core/contract.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace Ostrevan {
namespace {

std::mutex g_lock;
std::deque<std::function<void()>> g_commands;
MainThreadDispatcher* g_instance = nullptr;

}  // namespace

MainThreadDispatcher& MainThreadDispatcher::Instance() {
    ENGINE_MAIN_THREAD("MainThreadDispatcher instances");
    if (g_instance == nullptr) {
        engine::GameObject& host = engine::World::Current().CreateObject("OstrevanMainThreadDispatcher");
        engine::World::Current().DontDestroyOnLoad(host);
        host.AddComponent<MainThreadDispatcher>();
    }
    return *g_instance;
}

MainThreadDispatcher* MainThreadDispatcher::InstanceOrNull() { return g_instance; }

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
    if (!action) return;
    const std::lock_guard lock(g_lock);
    g_commands.push_back(std::move(action));
}

std::size_t MainThreadDispatcher::Pending() {
    const std::lock_guard lock(g_lock);
    return g_commands.size();
}

void MainThreadDispatcher::ClearQueue() {
    const std::lock_guard lock(g_lock);
    g_commands.clear();
}

void MainThreadDispatcher::Awake() {
    if (g_instance != nullptr && g_instance != this) {
        GetWorld().Destroy(GetGameObject());
        return;
    }
    g_instance = this;
}

void MainThreadDispatcher::Update() {
    // The actions run outside the lock: one that waits for a service's
    // thread (which may be enqueuing) must not deadlock. Taking the queue in
    // batches keeps the order, and what the actions enqueue runs in this frame.
    for (;;) {
        std::deque<std::function<void()>> batch;
        {
            const std::lock_guard lock(g_lock);
            if (g_commands.empty()) return;
            batch.swap(g_commands);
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
    if (g_instance == this) g_instance = nullptr;
}

}  // namespace Ostrevan
