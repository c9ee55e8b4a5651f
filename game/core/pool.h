#pragma once

#include <memory>
#include <vector>

#include "engine/resource/resources.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "game/core/poolable.h"

namespace game {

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

}  // namespace game
