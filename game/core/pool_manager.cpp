/*
 * Keeps one pool per template name and routes instances by that name. Pop makes a missing pool on
 * demand, and Push finds the pool again through the object's name, so an instance must keep its
 * name while in use. Init has to run before the first pool is made, or the pool's root gets no
 * persistent parent.
 */
#include "game/core/pool_manager.h"

#include "engine/scene/world.h"

namespace game {

void PoolManager::Init() {
    if (_root) return;
    engine::GameObject& root = engine::GameObject::Create("@Pool_Root");
    root.GetWorld().DontDestroyOnLoad(root);
    _root = &root.GetTransform();
}

void PoolManager::CreatePool(std::shared_ptr<engine::Template> original, int count) {
    auto pool = std::make_unique<Pool>();
    // Copied before the move below empties the pointer.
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
    // The first Pop of a template makes five idle instances and hands out one, leaving four.
    if (_pool.find(original->name) == _pool.end()) CreatePool(original, kDefaultPoolSize);
    return _pool.at(original->name)->Pop(parent);
}

std::shared_ptr<engine::Template> PoolManager::GetOriginal(const std::string& name) const {
    auto it = _pool.find(name);
    return it == _pool.end() ? nullptr : it->second->Original();
}

const Pool* PoolManager::Find(const std::string& name) const {
    auto it = _pool.find(name);
    return it == _pool.end() ? nullptr : it->second.get();
}

}  // namespace game
