/*
 * Derives world positions, rotations, scales and matrices from local values through the parent
 * chain. The world matrix, its inverse and a change stamp are cached: MarkWorldStale flags them
 * down the subtree, and a later read recomputes what it needs, parent first. Setting a world
 * position or rotation converts it into the parent's space and hands it to the local setter.
 * SetParent also keeps the children lists, the world's roots and the cached active flags in step.
 */
#include "engine/scene/transform.h"

#include <algorithm>
#include <cmath>


#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// Brings an angle into [0, 360): 725 gives 5, and -90 stays -90 after fmod, then becomes 270.
float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // Rounding can land exactly on 360 for tiny negative inputs.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

glm::quat QuatFromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first, so a vector is turned about z, then x, then y;
    // EulerFromQuat relies on this order.
    return glm::normalize(qy * qx * qz);
}

glm::vec3 EulerFromQuat(const glm::quat& rotation) {
    // For R = Ry * Rx * Rz: R(1,2) = -sin x, R(1,0) / R(1,1) give z, R(0,2) / R(2,2) give y.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    auto at = [&](int row, int col) { return m[col][row]; };
    // Rounding can push the entry slightly past 1, where asin would return NaN.
    const float sinX = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    // Near x = 90 or -90 degrees the cosine of x is almost zero, so both atan2 calls would work on
    // rounding noise; z then stays 0.
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Gimbal lock: fold all of the turn about the vertical into y.
        y = std::atan2(-at(2, 0), at(0, 0));
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

glm::mat4 Transform::LocalMatrix() const {
    // Translation * rotation * scale, written out: physics queries build this
    // for every collider, and two full 4x4 products showed up in profiles.
    glm::mat4 matrix = glm::mat4_cast(_localRotation);
    // Scaling the columns equals multiplying by the scale matrix on the right, so scale applies
    // before rotation.
    matrix[0] *= _localScale.x;
    matrix[1] *= _localScale.y;
    matrix[2] *= _localScale.z;
    matrix[3] = glm::vec4(_localPosition, 1.0f);
    return matrix;
}

glm::mat4 Transform::LocalToWorld() const {
    if (_worldMatrixStale) {
        _localToWorld = _parent ? _parent->LocalToWorld() * LocalMatrix() : LocalMatrix();
        _worldMatrixStale = false;
    }
    return _localToWorld;
}

glm::mat4 Transform::WorldToLocal() const {
    if (_worldInverseStale) {
        _worldToLocal = glm::inverse(LocalToWorld());
        _worldInverseStale = false;
    }
    return _worldToLocal;
}

glm::vec3 Transform::Position() const {
    return _parent ? glm::vec3(_parent->LocalToWorld() * glm::vec4(_localPosition, 1.0f))
                   : _localPosition;
}

void Transform::SetPosition(const glm::vec3& position) {
    SetLocalPosition(_parent ? glm::vec3(_parent->WorldToLocal() * glm::vec4(position, 1.0f)) : position);
}

glm::quat Transform::Rotation() const {
    return _parent ? glm::normalize(_parent->Rotation() * _localRotation) : _localRotation;
}

void Transform::SetRotation(const glm::quat& rotation) {
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * rotation : rotation);
}

glm::vec3 Transform::LossyScale() const {
    // A plain product per axis: it ignores the shear that a rotated child gets under an unevenly
    // scaled parent.
    return _parent ? _parent->LossyScale() * _localScale : _localScale;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
    return glm::vec3(LocalToWorld() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
    return glm::vec3(WorldToLocal() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& direction) const {
    return Rotation() * direction;
}

void Transform::MarkWorldStale() {
    _worldMatrixStale = true;
    _worldInverseStale = true;
    // Listeners hear only the change from fresh to stale, so repeated moves between two stamp
    // refreshes notify them once.
    if (!_worldStampStale) {
        _worldStampStale = true;
        for (PoseListener* listener : _poseListeners) listener->OnPoseStale();
    }
    for (Transform* child : _children) {
        // A child with both flags set is skipped with its subtree. The inverse needs no test of
        // its own, because WorldToLocal refreshes the matrix first.
        if (!child->_worldStampStale || !child->_worldMatrixStale) child->MarkWorldStale();
    }
}

std::uint64_t Transform::RefreshWorldStamp() const {
    _worldStamp = _parent != nullptr ? std::max(_changeStamp, _parent->WorldChangeStamp()) : _changeStamp;
    _worldStampStale = false;
    return _worldStamp;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* at = this; at != nullptr; at = at->_parent) {
        if (at == &ancestor) return true;
    }
    return false;
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return true;
    // IsChildOf counts the transform itself, so this refuses both itself and its descendants as
    // parent; a cycle would make the upward walks endless.
    if (parent != nullptr && parent->IsChildOf(*this)) return false;

    // Read before relinking, while the old parent still defines the world pose.
    const glm::vec3 position = Position();
    const glm::quat rotation = Rotation();
    const glm::vec3 scale = LossyScale();
    GameObject& object = GetGameObject();
    World& world = object.GetWorld();
    const bool wasActive = object.ActiveInHierarchy();

    if (_parent != nullptr) {
        std::erase(_parent->_children, this);
    } else {
        world.RemoveRoot(*this);
    }
    _parent = parent;
    if (_parent != nullptr) {
        _parent->_children.push_back(this);
    } else {
        world.AddRoot(*this);
    }

    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        const glm::vec3 parentScale = _parent ? _parent->LossyScale() : glm::vec3(1.0f);
        // A world scale of 6 under a parent scale of 2 gives 3 locally; under a parent scale of 0
        // it stays 6.
        auto divide = [](float a, float b) { return b == 0.0f ? a : a / b; };
        _localScale = {divide(scale.x, parentScale.x), divide(scale.y, parentScale.y),
                       divide(scale.z, parentScale.z)};
    }
    // The scale above is written directly, and without worldPositionStays no setter has run at
    // all.
    Touch();

    object.RefreshActiveInHierarchy();
    const bool isActive = object.ActiveInHierarchy();
    if (wasActive != isActive) world.PropagateActivation(object, isActive);
    return true;
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* child : _children) {
        if (child->GetGameObject().Name() == name) return child;
    }
    return nullptr;
}

int Transform::SiblingIndex() const {
    const auto& siblings = _parent ? _parent->_children : GetGameObject().GetWorld().Roots();
    auto it = std::find(siblings.begin(), siblings.end(), this);
    // A transform missing from its list reports 0, the same as the first sibling.
    return it == siblings.end() ? 0 : static_cast<int>(it - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& siblings = _parent ? _parent->_children : GetGameObject().GetWorld()._roots;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it == siblings.end()) return;
    siblings.erase(it);
    // The size is taken after the erase, so the index counts the other siblings: moving A to 2 in
    // A B C D gives B C A D, and 9 puts it last.
    const auto clamped = std::clamp<std::ptrdiff_t>(index, 0, static_cast<std::ptrdiff_t>(siblings.size()));
    siblings.insert(siblings.begin() + clamped, this);
}

void Transform::SetAsLastSibling() {
    auto& siblings = _parent ? _parent->_children : GetGameObject().GetWorld()._roots;
    // One past the last valid index; the clamp in SetSiblingIndex turns it into the end.
    SetSiblingIndex(static_cast<int>(siblings.size()));
}

}  // namespace engine
