#include "game/core/pool.h"

#include <algorithm>

#include "game/core/managers.h"
#include "game/core/scene_manager_ex.h"

namespace game {

void Pool::Init(std::shared_ptr<engine::Template> original, int count) {
    _original = std::move(original);
    _root = &engine::GameObject::Create(_original->name + "_Root").GetTransform();
    for (int i = 0; i < count; ++i) Push(&Create());
}

Poolable& Pool::Create() {
    engine::GameObject& copy = engine::Resources::Instantiate(*_original);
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
    if (poolable == nullptr) poolable = &Create();

    engine::GameObject& object = poolable->GetGameObject();
    object.SetActive(true);
    if (parent == nullptr) {
        // Out of the persistent pool root and into the current scene.
        if (BaseScene* scene = Managers::Scene().CurrentScene()) {
            object.GetTransform().SetParent(&scene->GetTransform());
        }
    }
    object.GetTransform().SetParent(parent);
    poolable->SetIsUsing(true);
    return *poolable;
}

}  // namespace game
