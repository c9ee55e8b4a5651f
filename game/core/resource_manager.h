#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include <glm/vec3.hpp>

#include "engine/resource/resources.h"
#include "engine/routine/routine.h"
#include "engine/scene/game_object.h"
#include "game/core/pool_manager.h"

namespace game {

// Loads assets by path, and makes and releases every object made from a
// template: pooled templates go through the pool, the rest are copied.
class ResourceManager {
public:
    explicit ResourceManager(PoolManager& pool) : _poolManager(pool) {}

    // The asset of kind T at `path`, or nothing. Misses are cached too, so the
    // store is asked once per path.
    template <class T>
    std::shared_ptr<T> Load(const std::string& path) {
        if constexpr (std::is_same_v<T, engine::Template>) {
            if (auto original = _poolManager.GetOriginal(path)) return original;
        }
        if (auto it = loadedAsset.find(path); it != loadedAsset.end()) {
            if (it->second.kind != std::type_index(typeid(T))) return nullptr;
            return std::static_pointer_cast<T>(it->second.asset);
        }
        std::shared_ptr<T> asset = engine::Resources::Load<T>(path);
        loadedAsset.emplace(path, Cached{std::type_index(typeid(T)), asset});
        return asset;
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
    struct Cached {
        std::type_index kind;
        std::shared_ptr<void> asset;
    };

    void ReleaseAfter(engine::GameObject& go, float timer);
    void ReleaseNow(engine::GameObject& go);

    PoolManager& _poolManager;
    std::unordered_map<std::string, Cached> loadedAsset;
};

}  // namespace game
