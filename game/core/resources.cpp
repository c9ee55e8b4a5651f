/*
 * Makes, reuses and releases objects built from templates. Instantiate loads the template for a
 * path and either pops an instance from the pool of the template's name or makes a plain copy. On
 * the way back, a timer or a caller reaches Destroy, ReleaseNow hands an object with a Poolable to
 * PoolManager, and the object's name leads to the Pool that parks it. That name is the link
 * between instance and pool, so it must not change while the object is in use. PoolManager::Init
 * has to come before the first pool is made.
 */
#include "game/core/resources.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "game/core/define.h"
#include "game/core/managers.h"
#include "game/core/scenes.h"

namespace game {
namespace {

// Started on the hub, which outlives every scene, so the wait is not cut
// short when the object's scene goes. The wait is on the real clock.
engine::Routine DestroyLater(engine::Ref<engine::GameObject> go, float seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
    // Reads the reference again after the wait, as the object may have been destroyed in the
    // meantime.
    if (engine::GameObject* object = go.Get()) Managers::Resource().Destroy(object, 0.0f);
}

}  // namespace

void Poolable::SetIsUsing(bool isUsing) {
    _isUsing = isUsing;
    if (!isUsing) StopTimer();
}

void Poolable::Timer(float seconds) {
    // A new countdown replaces the running one: Timer(5) followed at once by Timer(2) gives the
    // instance back after two seconds.
    StopTimer();
    timerCor = StartRoutine(ReturnAfter(seconds));
}

void Poolable::StopTimer() {
    if (timerCor) StopRoutine(timerCor);
    timerCor = {};
}

engine::Routine Poolable::ReturnAfter(float seconds) {
    co_await Util::WaitGet(seconds);
    // Cleared before the release: Destroy leads through Pool::Push to SetIsUsing(false) and
    // StopTimer, which would otherwise stop this routine from inside itself.
    timerCor = {};
    Managers::Resource().Destroy(&GetGameObject(), 0.0f);
}

void Pool::Init(std::shared_ptr<engine::Template> original, int count) {
    _original = std::move(original);
    _root = &engine::GameObject::Create(_original->name + "_Root").GetTransform();
    // Fresh instances take the same way in as returned ones, so they too end up inactive under the
    // root.
    for (int i = 0; i < count; ++i) Push(&Create());
}

Poolable& Pool::Create() {
    engine::GameObject& copy = engine::Resources::Instantiate(*_original);
    // PoolManager::Push looks the pool up by object name, so each copy must bear the template's
    // own.
    copy.SetName(_original->name);
    return copy.GetOrAddComponent<Poolable>();
}

void Pool::Push(Poolable* poolable) {
    if (poolable == nullptr) return;
    // Given back twice: it must not sit on the stack twice and be handed out twice.
    if (!poolable->IsUsing() && std::find(_poolStack.begin(), _poolStack.end(),
                                          engine::Ref<Poolable>(poolable)) != _poolStack.end()) {
        return;
    }
    engine::GameObject& object = poolable->GetGameObject();
    object.GetTransform().SetParent(_root.Get());
    object.SetActive(false);
    // The cleared flag is what makes the check above search the stack when the same instance is
    // pushed again.
    poolable->SetIsUsing(false);
    _poolStack.emplace_back(poolable);
}

Poolable& Pool::Pop(engine::Transform* parent) {
    Poolable* poolable = nullptr;
    // An idle instance destroyed behind the pool's back is skipped, not handed out.
    while (poolable == nullptr && !_poolStack.empty()) {
        poolable = _poolStack.back().Get();
        _poolStack.pop_back();
    }
    // The sixth instance taken at once from a pool of five is made here and joins the stack when
    // it comes back.
    if (poolable == nullptr) poolable = &Create();

    engine::GameObject& object = poolable->GetGameObject();
    object.SetActive(true);
    if (parent == nullptr) {
        // Out of the persistent pool root and into the current scene.
        if (BaseScene* scene = Managers::Scene().CurrentScene()) {
            object.GetTransform().SetParent(&scene->GetTransform());
        }
    }
    // With no parent this lifts the instance to the top level, after the step above has brought it
    // into the current scene.
    object.GetTransform().SetParent(parent);
    poolable->SetIsUsing(true);
    return *poolable;
}

void PoolManager::Init() {
    // A repeated call keeps the living root, and with it the pools that hang there.
    if (_root) return;
    engine::GameObject& root = engine::GameObject::Create("@Pool_Root");
    root.GetWorld().DontDestroyOnLoad(root);
    _root = &root.GetTransform();
}

void PoolManager::CreatePool(std::shared_ptr<engine::Template> original, int count) {
    auto pool = std::make_unique<Pool>();
    // The name is still needed as the key after the pointer has been moved into the pool.
    const std::string name = original->name;
    pool->Init(std::move(original), count);
    pool->Root()->SetParent(_root.Get());
    _pool[name] = std::move(pool);
}

void PoolManager::Push(Poolable* poolable) {
    if (poolable == nullptr) return;
    engine::GameObject& object = poolable->GetGameObject();
    auto it = _pool.find(object.Name());
    if (it == _pool.end()) {
        object.GetWorld().Destroy(object);
        return;
    }
    it->second->Push(poolable);
}

Poolable& PoolManager::Pop(const std::shared_ptr<engine::Template>& original,
                           engine::Transform* parent) {
    // A pool made here starts with five idle instances, so the Pop below leaves four.
    if (_pool.find(original->name) == _pool.end()) CreatePool(original, kDefaultPoolSize);
    return _pool.at(original->name)->Pop(parent);
}

// ResourceManager::Load asks here first, so a template that already has a pool is not fetched from
// the store again.
std::shared_ptr<engine::Template> PoolManager::GetOriginal(const std::string& name) const {
    auto it = _pool.find(name);
    return it == _pool.end() ? nullptr : it->second->Original();
}

const Pool* PoolManager::Find(const std::string& name) const {
    auto it = _pool.find(name);
    return it == _pool.end() ? nullptr : it->second.get();
}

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
    // Set last, because popping from the pool changes the parent and the caller's position is
    // meant in world space.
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
    // The two branches use different clocks: a pooled instance waits in game time and loses its
    // timer when given back early, while any other object waits in real time on the hub.
    if (Poolable* poolable = go.GetComponent<Poolable>()) {
        poolable->Timer(timer);
    } else {
        Destroy(&go, timer);
    }
}

void ResourceManager::Destroy(engine::GameObject* go, float timer) {
    // Releasing nothing, or an object already due for destruction, has no effect.
    if (go == nullptr || go->IsDestroyPending()) return;
    if (timer == 0.0f) {
        ReleaseNow(*go);
        return;
    }
    // Whole milliseconds, as the delay is counted on a millisecond timer.
    const float seconds = std::trunc(timer * 1000.0f) / 1000.0f;
    // A timer of 1.2345 becomes 1.234 seconds; one below a millisecond becomes 0 but still passes
    // through the routine instead of releasing at once.
    Managers::Host().StartRoutine(DestroyLater(go, seconds));
}

void ResourceManager::ReleaseNow(engine::GameObject& go) {
    // The component decides, not the template: whatever carries a Poolable goes to the pool
    // manager, which destroys it if no pool has its name.
    if (Poolable* poolable = go.GetComponent<Poolable>()) {
        _poolManager.Push(poolable);
    } else {
        go.GetWorld().Destroy(go);
    }
}

}  // namespace game
