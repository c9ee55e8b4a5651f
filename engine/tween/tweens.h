#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>

#include <glm/glm.hpp>

#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/tween/sequence_core.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_system.h"

namespace engine {

// How a rotation tween turns towards its Euler end angles (degrees).
enum class RotateMode {
    Fast,           // the shortest way to the end orientation
    FastBeyond360,  // each Euler angle runs the whole way, so 360 is a full turn
    LocalAxisAdd,   // turns by the given angles about the object's own axes
};

// Makes tweens in the current world. Every tween starts playing at once (see
// TweenSystem for the frame it first advances in) with Ease::OutQuad, one
// loop and no delay; sequences start with Ease::Linear. A tween of a
// transform dies quietly with its object.
class Tweens {
public:
    // Any property: `getter` is read once when the tween starts, `setter` is
    // called with the new value at every advance. Dies quietly once `target`
    // (when given) reads as nothing.
    template <Tweenable T>
    static Tween To(Ref<Object> target, std::function<T()> getter,
                    std::function<void(const T&)> setter, std::type_identity_t<T> end,
                    float duration) {
        auto core = std::make_unique<PropertyTween<T>>(std::move(getter), std::move(setter), end);
        core->settings.duration = std::max(duration, 0.0f);
        core->SetTarget(target);
        return Tween(&World::Current().System<TweenSystem>().Add(std::move(core)));
    }

    static Sequence NewSequence();

    // World position.
    static Tween Move(Transform& transform, const glm::vec3& end, float duration);
    static Tween MoveX(Transform& transform, float end, float duration);
    static Tween MoveY(Transform& transform, float end, float duration);
    static Tween MoveZ(Transform& transform, float end, float duration);
    static Tween LocalMove(Transform& transform, const glm::vec3& end, float duration);
    static Tween LocalMoveX(Transform& transform, float end, float duration);
    static Tween LocalMoveY(Transform& transform, float end, float duration);
    static Tween LocalMoveZ(Transform& transform, float end, float duration);

    // `end` is in Euler degrees (see RotateMode).
    static Tween Rotate(Transform& transform, const glm::vec3& end, float duration,
                        RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform& transform, const glm::vec3& end, float duration,
                             RotateMode mode = RotateMode::Fast);

    // Local scale.
    static Tween Scale(Transform& transform, const glm::vec3& end, float duration);
    static Tween Scale(Transform& transform, float end, float duration);
    static Tween ScaleX(Transform& transform, float end, float duration);
    static Tween ScaleY(Transform& transform, float end, float duration);
    static Tween ScaleZ(Transform& transform, float end, float duration);

    // Moves the world position to `end` in `jumps` hops of `height` above the
    // straight line; the ease runs over the whole flight. `end` is absolute.
    static Tween Jump(Transform& transform, const glm::vec3& end, float height, int jumps,
                      float duration);
};

}  // namespace engine
