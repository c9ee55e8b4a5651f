/*
 * Builds the ready-made transform tweens from getter and setter closures and passes them to
 * Tweens::To, which creates the core, sets the transform as its target and adds it to the current
 * world's TweenSystem. Most public functions only choose a pair of Transform accessors, and
 * perhaps an axis, for the helpers Vector, OneAxis and Rotation. The closures hold a Ref and use
 * it without a null test; they rely on the core checking TargetAlive before Advance or Complete
 * calls them.
 */
#include "engine/tween/tweens.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine {
namespace {

using Axis = glm::vec3::length_type;

Tween Vector(Transform& transform, const glm::vec3& end, float duration,
             glm::vec3 (Transform::*get)() const, void (Transform::*set)(const glm::vec3&)) {
    Ref<Transform> ref(transform);
    return Tweens::To<glm::vec3>(
        ref, [ref, get] { return (ref.Get()->*get)(); },
        [ref, set](const glm::vec3& value) { (ref.Get()->*set)(value); }, end, duration);
}

// One axis of a vector property; the other axes keep whatever they hold then.
Tween OneAxis(Transform& transform, Axis axis, float end, float duration,
              glm::vec3 (Transform::*get)() const, void (Transform::*set)(const glm::vec3&)) {
    Ref<Transform> ref(transform);
    return Tweens::To<float>(
        ref, [ref, get, axis] { return (ref.Get()->*get)()[axis]; },
        [ref, get, set, axis](const float& value) {
            // The whole vector is read again at every step, so MoveX and MoveY can run together on
            // one transform: each writes back the component the other has just set.
            Transform* t = ref.Get();
            glm::vec3 v = (t->*get)();
            v[axis] = value;
            (t->*set)(v);
        },
        end, duration);
}

Tween Rotation(Transform& transform, bool world, const glm::vec3& end, float duration,
               RotateMode mode) {
    Ref<Transform> ref(transform);
    // Both lambdas are copied into the closures below, because the tween calls them after this
    // function has returned.
    auto read = [ref, world] { return world ? ref->Rotation() : ref->LocalRotation(); };
    auto write = [ref, world](const glm::quat& q) {
        if (world) {
            ref->SetRotation(q);
        } else {
            ref->SetLocalRotation(q);
        }
    };
    switch (mode) {
        case RotateMode::Fast:
            // As a quaternion the end keeps no count of turns: from no rotation, 270 degrees about
            // one axis becomes 90 degrees the other way.
            return Tweens::To<glm::quat>(ref, read, write, QuatFromEuler(end), duration);
        case RotateMode::FastBeyond360:
            // The three angles are interpolated as plain numbers and become an orientation only in
            // the setter. From 0 to 360 the tween passes 180 at half progress, where Fast would
            // find nothing to turn.
            return Tweens::To<glm::vec3>(
                ref, [read] { return EulerFromQuat(read()); },
                [write](const glm::vec3& euler) { write(QuatFromEuler(euler)); }, end, duration);
        // The getter and setter are separate closures, so the start orientation lives in a
        // shared_ptr; with a copy in each, the setter would never see what the getter stored.
        case RotateMode::LocalAxisAdd: {
            // The angles run from zero and are applied on top of the start orientation.
            auto base = std::make_shared<glm::quat>(1.0f, 0.0f, 0.0f, 0.0f);
            return Tweens::To<glm::vec3>(
                ref,
                [read, base] {
                    *base = read();
                    // Starting from zero makes `end` the added amount, so SetRelative changes
                    // nothing here, and three Incremental loops of 90 degrees about one axis add
                    // up to 270.
                    return glm::vec3(0.0f);
                },
                [write, base](const glm::vec3& added) { write(*base * QuatFromEuler(added)); },
                end, duration);
        }
    }
    // Reached only when `mode` is none of the enumerators; no tween is made and the caller gets an
    // empty handle.
    return {};
}

}  // namespace

Sequence Tweens::NewSequence() {
    auto core = std::make_unique<SequenceCore>();
    // Taken before the move, because Add returns a plain TweenCore while the handle needs a
    // SequenceCore. Moving the unique_ptr does not move the object, so the pointer stays valid.
    SequenceCore* raw = core.get();
    World::Current().System<TweenSystem>().Add(std::move(core));
    return Sequence(raw);
}

Tween Tweens::Move(Transform& transform, const glm::vec3& end, float duration) {
    return Vector(transform, end, duration, &Transform::Position, &Transform::SetPosition);
}
Tween Tweens::MoveX(Transform& transform, float end, float duration) {
    return OneAxis(transform, 0, end, duration, &Transform::Position, &Transform::SetPosition);
}
Tween Tweens::MoveY(Transform& transform, float end, float duration) {
    return OneAxis(transform, 1, end, duration, &Transform::Position, &Transform::SetPosition);
}
Tween Tweens::MoveZ(Transform& transform, float end, float duration) {
    return OneAxis(transform, 2, end, duration, &Transform::Position, &Transform::SetPosition);
}

Tween Tweens::LocalMove(Transform& transform, const glm::vec3& end, float duration) {
    return Vector(transform, end, duration, &Transform::LocalPosition,
                  &Transform::SetLocalPosition);
}
Tween Tweens::LocalMoveX(Transform& transform, float end, float duration) {
    return OneAxis(transform, 0, end, duration, &Transform::LocalPosition,
                   &Transform::SetLocalPosition);
}
Tween Tweens::LocalMoveY(Transform& transform, float end, float duration) {
    return OneAxis(transform, 1, end, duration, &Transform::LocalPosition,
                   &Transform::SetLocalPosition);
}
Tween Tweens::LocalMoveZ(Transform& transform, float end, float duration) {
    return OneAxis(transform, 2, end, duration, &Transform::LocalPosition,
                   &Transform::SetLocalPosition);
}

Tween Tweens::Rotate(Transform& transform, const glm::vec3& end, float duration, RotateMode mode) {
    return Rotation(transform, true, end, duration, mode);
}
Tween Tweens::LocalRotate(Transform& transform, const glm::vec3& end, float duration,
                          RotateMode mode) {
    return Rotation(transform, false, end, duration, mode);
}

Tween Tweens::Scale(Transform& transform, const glm::vec3& end, float duration) {
    return Vector(transform, end, duration, &Transform::LocalScale, &Transform::SetLocalScale);
}
Tween Tweens::Scale(Transform& transform, float end, float duration) {
    return Scale(transform, glm::vec3(end), duration);
}
Tween Tweens::ScaleX(Transform& transform, float end, float duration) {
    return OneAxis(transform, 0, end, duration, &Transform::LocalScale, &Transform::SetLocalScale);
}
Tween Tweens::ScaleY(Transform& transform, float end, float duration) {
    return OneAxis(transform, 1, end, duration, &Transform::LocalScale, &Transform::SetLocalScale);
}
Tween Tweens::ScaleZ(Transform& transform, float end, float duration) {
    return OneAxis(transform, 2, end, duration, &Transform::LocalScale, &Transform::SetLocalScale);
}

Tween Tweens::Jump(Transform& transform, const glm::vec3& end, float height, int jumps,
                   float duration) {
    Ref<Transform> ref(transform);
    // A count of 0 or less flies as one hop; multiplying by 0 would flatten the arc.
    const int hops = std::max(jumps, 1);
    auto start = std::make_shared<glm::vec3>(0.0f);
    // Each hop is the parabola 4h·u(1−u) over its share of the flight.
    return To<float>(
        ref,
        [ref, start] {
            *start = ref->Position();
            // The tweened value is a progress from 0 to 1, not a position. The start position is
            // stored here because the getter runs when the delay is over, so a move made during
            // the delay is taken into account.
            return 0.0f;
        },
        [ref, start, end, height, hops](const float& progress) {
            // With 2 hops, progress 0.25 gives scaled 0.5 and hop 0.5, the full height; progress
            // 0.5 gives scaled 1 and hop 0, back on the line between the hops.
            const float scaled = progress * static_cast<float>(hops);
            const float hop = std::clamp(scaled - std::floor(scaled), 0.0f, 1.0f);
            // An overshooting ease can take progress outside 0 to 1, where the fraction would
            // begin an extra hop: 1.1 with 2 hops gives 0.2. The lift is left out there, while mix
            // still carries the position past the end along the line.
            const bool landed = progress <= 0.0f || progress >= 1.0f;
            glm::vec3 position = glm::mix(*start, end, progress);
            if (!landed) position.y += 4.0f * height * hop * (1.0f - hop);
            ref->SetPosition(position);
        },
        1.0f, duration);
}

}  // namespace engine
