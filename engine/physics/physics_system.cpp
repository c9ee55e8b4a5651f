#include "engine/physics/physics_system.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"

namespace engine {
void PhysicsSystem::Add(Collider& collider) {
    // Colliders of objects made inactive wake late; keep creation order anyway.
    auto at = std::lower_bound(_colliders.begin(), _colliders.end(), &collider,
                               [](const Collider* a, const Collider* b) {
                                   return a->CreationOrder() < b->CreationOrder();
                               });
    if (at != _colliders.end() && *at == &collider) return;
    _colliders.insert(at, &collider);
    collider._index = &_overlaps;
    _overlaps.Rebuild();
    _sweepMembersChanged = true;
}

void PhysicsSystem::Remove(Collider& collider) {
    std::erase(_colliders, &collider);
    collider._index = nullptr;
    _overlaps.Rebuild();
    _sweepMembersChanged = true;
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
    _overlaps.Query(_colliders, box, layerMask, found);
    return found;
}

void PhysicsSystem::Tick(FrameStage stage) {
    if (stage == FrameStage::Physics) StepContacts();
}

bool PhysicsSystem::MarkMoving() {
    ++_step;
    bool any = false;
    for (const Rigidbody* body : _bodies) {
        if (!body->IsActiveAndEnabled() || body->IsDestroyPending()) continue;
        any = true;
        for (const auto& component : body->GetGameObject().Components()) {
            if (auto* collider = ComponentCast<Collider>(component.get())) collider->_movingAtStep = _step;
        }
    }
    return any;
}

void PhysicsSystem::FindTouching(std::vector<Contact>& touching) {
    if (!MarkMoving()) return;

    if (_sweepMembersChanged) {
        _sweep.clear();
        _sweep.reserve(_colliders.size());
        for (Collider* collider : _colliders) {
            _sweep.push_back({collider, &collider->GetGameObject(), {}, collider->CreationOrder(), false, false, false});
        }
        _sweepMembersChanged = false;
        _sweepAxis = -1;
    }

    glm::vec3 low(std::numeric_limits<float>::infinity());
    glm::vec3 high(-std::numeric_limits<float>::infinity());
    for (SweepEntry& entry : _sweep) {
        Collider& collider = *entry.collider;
        entry.live = collider.IsLive();
        if (!entry.live) continue;
        entry.bounds = collider.WorldBounds();
        // A box with a NaN corner meets nothing, and would break the sort below.
        if (glm::any(glm::isnan(entry.bounds.min)) || glm::any(glm::isnan(entry.bounds.max))) {
            entry.live = false;
            continue;
        }
        entry.moving = collider._movingAtStep == _step;
        entry.trigger = collider.isTrigger;
        low = glm::min(low, entry.bounds.min);
        high = glm::max(high, entry.bounds.max);
    }

    // Sort and sweep along the axis the boxes spread most on (the lane runs
    // along z, the row of a test may run along x): only boxes whose ranges on
    // it meet are compared. Each overlapping pair is met once whatever the
    // order of equal boxes; the sort by key below fixes the order.
    const glm::vec3 spread = high - low;
    const int axis = spread.z >= spread.x && spread.z >= spread.y ? 2 : (spread.y > spread.x ? 1 : 0);
    const auto before = [axis](const SweepEntry& a, const SweepEntry& b) {
        return a.live && (!b.live || a.bounds.min[axis] < b.bounds.min[axis]);
    };
    if (axis != _sweepAxis) {
        std::sort(_sweep.begin(), _sweep.end(), before);
        _sweepAxis = axis;
    } else {
        for (std::size_t i = 1; i < _sweep.size(); ++i) {
            if (!before(_sweep[i], _sweep[i - 1])) continue;
            const SweepEntry moved = _sweep[i];
            std::size_t at = i;
            for (; at > 0 && before(moved, _sweep[at - 1]); --at) _sweep[at] = _sweep[at - 1];
            _sweep[at] = moved;
        }
    }

    for (std::size_t i = 0; i < _sweep.size() && _sweep[i].live; ++i) {
        const SweepEntry& a = _sweep[i];
        const float reach = a.bounds.max[axis];
        for (std::size_t j = i + 1; j < _sweep.size() && _sweep[j].live && _sweep[j].bounds.min[axis] <= reach; ++j) {
            const SweepEntry& b = _sweep[j];
            if (!a.moving && !b.moving) continue;
            if (!a.trigger && !b.trigger) continue;
            if (a.object == b.object) continue;
            if (!a.bounds.Intersects(b.bounds)) continue;
            if (a.order < b.order) {
                touching.push_back({{a.order, b.order}, a.collider, b.collider});
            } else {
                touching.push_back({{b.order, a.order}, b.collider, a.collider});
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
