#include "engine/anim/animation_system.h"

#include "engine/anim/animator.h"
#include "engine/anim/particle_effect.h"

namespace engine {
void AnimationSystem::Tick(FrameStage stage) {
    if (stage != FrameStage::Animation) return;
    const float seconds = _world.Time().deltaTime;
    _ticking = true;
    AdvanceAll(_animators, seconds);
    AdvanceAll(_effects, seconds);
    _ticking = false;
    std::erase(_animators, nullptr);
    std::erase(_effects, nullptr);
}

}  // namespace engine
