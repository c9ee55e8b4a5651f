#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/component.h"

namespace engine {

// Euler angles in degrees, applied z first, then x, then y.
glm::quat QuatFromEuler(const glm::vec3& degrees);
// The inverse of QuatFromEuler, each angle in [0, 360).
glm::vec3 EulerFromQuat(const glm::quat& rotation);

// Hears when a transform's world pose may have changed: it or an ancestor
// moved, turned, scaled or changed parent. Heard once when the transform's
// world stamp turns stale; reading WorldChangeStamp() arms it again.
class PoseListener {
public:
    virtual void OnPoseStale() = 0;

protected:
    ~PoseListener() = default;
};

// Position, rotation and scale of an object relative to its parent, and the
// ordered list of its children. Every object has exactly one.
class Transform final : public Component {
public:
    glm::vec3 LocalPosition() const { return _localPosition; }
    // Setting what is already there changes nothing, so world-space caches
    // below hold: layout writes the same values every frame.
    void SetLocalPosition(const glm::vec3& position) {
        if (position == _localPosition) return;
        _localPosition = position;
        Touch();
    }
    glm::quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const glm::quat& rotation) {
        // A unit quaternion normalised again may move by a rounding step, and
        // back the next time: a rotation written back every frame (a camera's)
        // would flip between two poses. Only one off unit length is normalised.
        const float lengthSquared = glm::dot(rotation, rotation);
        const glm::quat unit = std::abs(lengthSquared - 1.0f) <= kUnitSlack ? rotation : glm::normalize(rotation);
        if (unit == _localRotation) return;
        _localRotation = unit;
        Touch();
    }
    glm::vec3 LocalEulerAngles() const { return EulerFromQuat(_localRotation); }
    void SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }
    glm::vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(const glm::vec3& scale) {
        if (scale == _localScale) return;
        _localScale = scale;
        Touch();
    }

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& rotation);
    glm::vec3 EulerAngles() const { return EulerFromQuat(Rotation()); }
    void SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
    glm::vec3 LossyScale() const;

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(const glm::vec3& point) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
    glm::vec3 TransformDirection(const glm::vec3& direction) const;
    glm::vec3 Forward() const { return TransformDirection({0, 0, 1}); }
    glm::vec3 Up() const { return TransformDirection({0, 1, 0}); }
    glm::vec3 Right() const { return TransformDirection({1, 0, 0}); }

    // Turns by `degrees` (Euler) about the object's own axes.
    void Rotate(const glm::vec3& degrees) { SetLocalRotation(_localRotation * QuatFromEuler(degrees)); }
    void Translate(const glm::vec3& worldDelta) { SetPosition(Position() + worldDelta); }

    Transform* Parent() const { return _parent; }
    // Keeps the world pose when `worldPositionStays`, else keeps the local one.
    // A parent inside this object's own subtree is refused.
    bool SetParent(Transform* parent, bool worldPositionStays = true);
    bool IsChildOf(const Transform& ancestor) const;

    std::size_t ChildCount() const { return _children.size(); }
    Transform* GetChild(std::size_t index) const {
        return index < _children.size() ? _children[index] : nullptr;
    }
    const std::vector<Transform*>& Children() const { return _children; }
    // The first direct child of that name, inactive ones included.
    Transform* Find(std::string_view name) const;

    // Rises whenever this transform or an ancestor moves, turns, scales or
    // changes parent, so that world-space results can be cached: a result
    // made when ChangeCount() was N holds while WorldChangeStamp() <= N.
    // Remembered until a change above or here marks it stale.
    std::uint64_t WorldChangeStamp() const {
        if (!_worldStampStale) return _worldStamp;
        return RefreshWorldStamp();
    }
    static std::uint64_t ChangeCount() { return s_changes; }

    void AddPoseListener(PoseListener& listener) { _poseListeners.push_back(&listener); }
    void RemovePoseListener(PoseListener& listener) { std::erase(_poseListeners, &listener); }

    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

private:
    // How far from 1 a squared length may be and still count as a unit
    // quaternion's: a few rounding steps of a normalised one.
    static constexpr float kUnitSlack = 1e-6f;

    friend class World;

    void Touch() {
        _changeStamp = ++s_changes;
        if (!_worldStampStale || !_worldMatrixStale) MarkWorldStale();
    }
    // Marks this subtree's world stamps and matrices stale. A stale
    // transform's subtree is all stale already, so the walk stops there:
    // moving one object many times a frame walks its subtree once.
    void MarkWorldStale();
    std::uint64_t RefreshWorldStamp() const;

    static inline thread_local std::uint64_t s_changes = 0;

    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    std::uint64_t _changeStamp = ++s_changes;
    std::vector<PoseListener*> _poseListeners;
    mutable std::uint64_t _worldStamp = 0;
    mutable bool _worldStampStale = true;
    // LocalToWorld, kept until a change here or above: physics, layout and
    // drawing ask for it many times a frame, mostly of objects that stand still.
    mutable glm::mat4 _localToWorld{1.0f};
    mutable bool _worldMatrixStale = true;
    // Its inverse, for placing children in world space: marked stale with it,
    // and made fresh only by WorldToLocal(), so its own flag is enough.
    mutable glm::mat4 _worldToLocal{1.0f};
    mutable bool _worldInverseStale = true;
};

}  // namespace engine
