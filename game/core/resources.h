#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/resource/resources.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

namespace game {

// Marks an instance of a pooled template; its pool finds it by object name.
class Poolable : public engine::Component {
public:
    bool IsUsing() const { return _isUsing; }
    // Clearing the flag also stops a running return timer: an instance given
    // back by hand must not be given back a second time later.
    void SetIsUsing(bool isUsing);

    // Gives the instance back to its pool after `seconds` of game time.
    void Timer(float seconds);
    void StopTimer();

    engine::RoutineHandle timerCor;

private:
    engine::Routine ReturnAfter(float seconds);

    bool _isUsing = false;
};

// Idle instances of one template. It never runs dry and never shrinks.
class Pool {
public:
    void Init(std::shared_ptr<engine::Template> original, int count);
    void Push(Poolable* poolable);
    Poolable& Pop(engine::Transform* parent);

    const std::shared_ptr<engine::Template>& Original() const { return _original; }
    engine::Transform* Root() const { return _root.Get(); }
    std::size_t IdleCount() const { return _poolStack.size(); }

private:
    Poolable& Create();

    std::shared_ptr<engine::Template> _original;
    engine::Ref<engine::Transform> _root;
    std::vector<engine::Ref<Poolable>> _poolStack;  // the top is the back
};

// The pools of every pooled template, by template name, under "@Pool_Root".
class PoolManager {
public:
    static constexpr int kDefaultPoolSize = 5;

    void Init();
    void CreatePool(std::shared_ptr<engine::Template> original, int count = kDefaultPoolSize);
    // Back to the pool of its object's name; destroyed when there is none.
    void Push(Poolable* poolable);
    Poolable& Pop(const std::shared_ptr<engine::Template>& original,
                  engine::Transform* parent = nullptr);
    std::shared_ptr<engine::Template> GetOriginal(const std::string& name) const;

    engine::Transform* Root() const { return _root.Get(); }
    const Pool* Find(const std::string& name) const;

private:
    std::map<std::string, std::unique_ptr<Pool>, std::less<>> _pool;
    engine::Ref<engine::Transform> _root;
};

// Loads assets by path, and makes and releases every object made from a
// template: pooled templates go through the pool, the rest are copied.
class ResourceManager {
public:
    explicit ResourceManager(PoolManager& pool) : _poolManager(pool) {}

    // The asset of kind T at `path`, or nothing. A path answers only for the
    // kind it was first asked as; the store itself caches the asset (and a
    // miss), so it is loaded once per path.
    template <class T>
    std::shared_ptr<T> Load(const std::string& path) {
        if constexpr (std::is_same_v<T, engine::Template>) {
            if (auto original = _poolManager.GetOriginal(path)) return original;
        }
        const auto [kind, first] = _loadedKind.try_emplace(path, typeid(T));
        if (kind->second != std::type_index(typeid(T))) return nullptr;
        return engine::Resources::Load<T>(path);
    }

    // Under `parent` (none: the top level of the scene); nothing, with a log
    // line, when no template has that path.
    engine::GameObject* Instantiate(const std::string& path, engine::Transform* parent = nullptr);
    // At a world position, released after `timer` seconds unless it is 0.
    engine::GameObject* Instantiate(const std::string& path, const glm::vec3& position,
                                    float timer);
    // Under `parent`, released after `timer` seconds.
    engine::GameObject* Instantiate(const std::string& path, float timer,
                                    engine::Transform* parent);

    // Gives a pooled object back to its pool, or destroys any other, after
    // `timer` real seconds (at once for 0).
    void Destroy(engine::GameObject* go, float timer = 0.0f);

private:
    void ReleaseAfter(engine::GameObject& go, float timer);
    void ReleaseNow(engine::GameObject& go);

    PoolManager& _poolManager;
    std::unordered_map<std::string, std::type_index> _loadedKind;
};

}  // namespace game
