#include "engine/physics/physics_system.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/internal/physics/overlap_index.h"
#include "engine/physics/rigidbody.h"

namespace engine {

PhysicsSystem::PhysicsSystem(World& /*world*/) : _overlaps(std::make_unique<OverlapIndex>()) {}

PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::Add(Collider& collider) {
    // Colliders of objects made inactive wake late; keep creation order anyway.
    auto at = std::lower_bound(_colliders.begin(), _colliders.end(), &collider,
                               [](const Collider* a, const Collider* b) {
                                   return a->CreationOrder() < b->CreationOrder();
                               });
    if (at != _colliders.end() && *at == &collider) return;
    _colliders.insert(at, &collider);
    collider._index = _overlaps.get();
    _overlaps->Rebuild();
}

void PhysicsSystem::Remove(Collider& collider) {
    std::erase(_colliders, &collider);
    collider._index = nullptr;
    _overlaps->Rebuild();
}

void PhysicsSystem::Add(Rigidbody& body) {
    if (std::find(_bodies.begin(), _bodies.end(), &body) == _bodies.end()) _bodies.push_back(&body);
}

void PhysicsSystem::Remove(Rigidbody& body) { std::erase(_bodies, &body); }

std::optional<RaycastHit> PhysicsSystem::Raycast(const glm::vec3& origin,
                                                 const glm::vec3& direction, float maxDistance,
                                                 LayerMask layerMask) const {
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !(maxDistance > 0.0f)) return std::nullopt;
    const Ray ray{origin, direction / length};

    std::optional<RaycastHit> nearest;
    for (Collider* collider : _colliders) {
        if (!InLayerMask(collider->Layer(), layerMask) || !collider->IsLive()) continue;
        const float reach = nearest ? nearest->distance : maxDistance;
        const std::optional<float> entry = collider->WorldBounds().RayEntry(ray, reach);
        // Strictly nearer, so that the older of two equally near colliders wins.
        if (entry && (!nearest || *entry < nearest->distance)) {
            nearest = RaycastHit{collider, ray.origin + ray.direction * *entry, *entry};
        }
    }
    return nearest;
}

std::vector<Collider*> PhysicsSystem::OverlapBox(const glm::vec3& center,
                                                 const glm::vec3& halfExtents,
                                                 LayerMask layerMask) const {
    const Bounds box = Bounds::FromCenter(center, glm::abs(halfExtents));
    std::vector<Collider*> found;
    _overlaps->Query(_colliders, box, layerMask, found);
    std::sort(found.begin(), found.end(),
              [](const Collider* a, const Collider* b) { return a->CreationOrder() < b->CreationOrder(); });
    return found;
}

void PhysicsSystem::Tick(FrameStage stage) {
    if (stage == FrameStage::Physics) StepContacts();
}

bool PhysicsSystem::MarkMoving() {
    ++_step;
    _moving.clear();
    for (const Rigidbody* body : _bodies) {
        if (!body->IsActiveAndEnabled() || body->IsDestroyPending()) continue;
        for (const auto& component : body->GetGameObject().Components()) {
            auto* collider = ComponentCast<Collider>(component.get());
            // Two bodies on one object list its colliders once.
            if (collider == nullptr || collider->_movingAtStep == _step) continue;
            collider->_movingAtStep = _step;
            _moving.push_back(collider);
        }
    }
    return !_moving.empty();
}

void PhysicsSystem::FindTouching(std::vector<Contact>& touching) {
    if (!MarkMoving()) return;
    // Only pairs with a moving side can touch: each moving box asks the
    // overlap index for what meets it, so fixed boxes are never compared with
    // each other. A box with a NaN corner meets nothing.
    std::vector<Collider*>& near = _near;
    for (Collider* mover : _moving) {
        if (!mover->IsLive()) continue;
        near.clear();
        _overlaps->Query(_colliders, mover->WorldBounds(), kAllLayers, near, true);
        const GameObject& object = mover->GetGameObject();
        const std::uint64_t order = mover->CreationOrder();
        for (Collider* other : near) {
            if (&other->GetGameObject() == &object) continue;
            if (!mover->isTrigger && !other->isTrigger) continue;
            // Two moving boxes meet from both sides: keep the older one's find.
            if (other->_movingAtStep == _step && other->CreationOrder() < order) continue;
            if (order < other->CreationOrder()) {
                touching.push_back({{order, other->CreationOrder()}, mover, other});
            } else {
                touching.push_back({{other->CreationOrder(), order}, other, mover});
            }
        }
    }
    std::sort(touching.begin(), touching.end(),
              [](const Contact& a, const Contact& b) { return a.key < b.key; });
}

void PhysicsSystem::StepContacts() {
    std::vector<Contact>& touching = _found;
    touching.clear();
    FindTouching(touching);

    std::vector<Contact>& entered = _entered;
    entered.clear();
    std::vector<PairKey>& keys = _keys;
    keys.clear();
    for (const Contact& contact : touching) {
        keys.push_back(contact.key);
        if (!std::binary_search(_touching.begin(), _touching.end(), contact.key)) {
            entered.push_back(contact);
        }
    }
    _touching.swap(keys);

    // Contacts are found first and delivered after, so that handlers may move,
    // disable or destroy anything without disturbing the search.
    for (const Contact& contact : entered) {
        Collider* volume = contact.first;
        Collider* visitor = contact.second;
        if (!volume->isTrigger) std::swap(volume, visitor);  // the trigger's side hears first
        if (!volume->IsLive() || !visitor->IsLive()) {
            // An earlier handler this step took one of them out: no entry, and
            // none remembered, so coming back counts as entering.
            std::erase(_touching, contact.key);
            continue;
        }
        Deliver(*volume, *visitor);
        Deliver(*visitor, *volume);
    }
}

void PhysicsSystem::Deliver(Collider& receiver, Collider& other) {
    const auto& owned = receiver.GetGameObject().Components();
    std::vector<Component*> components;
    components.reserve(owned.size());
    for (const auto& component : owned) components.push_back(component.get());

    for (Component* component : components) {
        if (other.IsDestroyPending()) return;
        if (!component->IsActiveAndEnabled() || component->IsDestroyPending()) continue;
        try {
            component->OnTriggerEnter(other);
        } catch (const std::exception& e) {
            Log::Exception("OnTriggerEnter of '" + component->GetGameObject().Name() +
                           "' failed: " + e.what());
        } catch (...) {
            Log::Exception("OnTriggerEnter of '" + component->GetGameObject().Name() + "' failed");
        }
    }
}

}  // namespace engine
