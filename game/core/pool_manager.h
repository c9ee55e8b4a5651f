#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/resource/resources.h"
#include "game/core/pool.h"

namespace game {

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

}  // namespace game
