/*
 * Turns a path into a live object and later takes it back. Instantiate loads the template, then
 * pops a poolable one from its pool or copies any other. Timed releases go through ReleaseAfter
 * and end, once the wait is over, in Destroy with no delay, where ReleaseNow chooses between the
 * pool and the world.
 */
#include "game/core/resource_manager.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "game/core/managers.h"

namespace game {
namespace {

// Started on the hub, which outlives every scene, so the wait is not cut
// short when the object's scene goes. The wait is on the real clock.
engine::Routine DestroyLater(engine::Ref<engine::GameObject> go, float seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
    // The object may be gone by the end of the wait, so the reference is read again here.
    if (engine::GameObject* object = go.Get()) Managers::Resource().Destroy(object, 0.0f);
}

}  // namespace

engine::GameObject* ResourceManager::Instantiate(const std::string& path,
                                                 engine::Transform* parent) {
    std::shared_ptr<engine::Template> original = Load<engine::Template>(path);
    if (!original) {
        engine::Log::Error("Failed to load prefab : " + path);
        return nullptr;
    }
    if (original->poolable) return &_poolManager.Pop(original, parent).GetGameObject();

    engine::GameObject& copy = engine::Resources::Instantiate(*original, parent);
    copy.SetName(original->name);
    return &copy;
}

engine::GameObject* ResourceManager::Instantiate(const std::string& path,
                                                 const glm::vec3& position, float timer) {
    engine::GameObject* go = Instantiate(path, nullptr);
    if (go == nullptr) return nullptr;
    if (timer != 0.0f) ReleaseAfter(*go, timer);
    // Placed after the pool has done its reparenting, so that the world position is the last word.
    go->GetTransform().SetPosition(position);
    return go;
}

engine::GameObject* ResourceManager::Instantiate(const std::string& path, float timer,
                                                 engine::Transform* parent) {
    engine::GameObject* go = Instantiate(path, parent);
    if (go == nullptr) return nullptr;
    ReleaseAfter(*go, timer);
    return go;
}

void ResourceManager::ReleaseAfter(engine::GameObject& go, float timer) {
    // A pooled instance counts in game time, and going back early cancels its timer; any other
    // object waits on the real clock.
    if (Poolable* poolable = go.GetComponent<Poolable>()) {
        poolable->Timer(timer);
    } else {
        Destroy(&go, timer);
    }
}

void ResourceManager::Destroy(engine::GameObject* go, float timer) {
    // An object already due for destruction is not released a second time.
    if (go == nullptr || go->IsDestroyPending()) return;
    if (timer == 0.0f) {
        ReleaseNow(*go);
        return;
    }
    // Whole milliseconds, as the delay is counted on a millisecond timer.
    const float seconds = std::trunc(timer * 1000.0f) / 1000.0f;
    // A timer of 1.2345 waits 1.234 seconds; 0.0004 is cut to 0 but still goes through the
    // routine.
    Managers::Host().StartRoutine(DestroyLater(go, seconds));
}

void ResourceManager::ReleaseNow(engine::GameObject& go) {
    if (Poolable* poolable = go.GetComponent<Poolable>()) {
        _poolManager.Push(poolable);
    } else {
        go.GetWorld().Destroy(go);
    }
}

}  // namespace game
