#pragma once

namespace engine {

// The classic easing curves (Penner's equations).
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InBack,
    OutBack,
    OutBounce,
};

// The eased progress for `t` in [0, 1]: exactly 0 at 0 and exactly 1 at 1, so
// a tween lands on its end values bit for bit. Back eases leave [0, 1] between.
float EaseValue(Ease ease, float t);

}  // namespace engine
