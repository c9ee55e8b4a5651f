#include "engine/anim/animation_system.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/anim/particle_effect.h"

namespace engine {
void AnimationSystem::Tick(FrameStage stage) {
    if (stage != FrameStage::Animation) return;
    const float seconds = _world.Time().deltaTime;
    if (seconds > 0.0f) _clock += seconds;
    _ticking = true;
    AdvanceAnimators(seconds);
    AdvanceAll(_effects, seconds);
    _ticking = false;
    std::erase_if(_animators, [](const Entry& entry) { return entry.animator == nullptr; });
    std::erase(_effects, nullptr);
}

void AnimationSystem::AdvanceAnimators(float seconds) {
    // By index, to the count at the start: handlers may enable animators,
    // which wait for the next frame.
    const std::size_t count = _animators.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Entry entry = _animators[i];
        if (entry.animator != nullptr && entry.advanced) entry.animator->Advance(seconds);
    }
}

void AnimationSystem::SetAdvanced(const Animator& animator, bool advanced) {
    for (Entry& entry : _animators) {
        if (entry.animator != &animator) continue;
        entry.advanced = advanced;
        return;
    }
}

void AnimationSystem::Remove(const Animator& animator) {
    for (Entry& entry : _animators) {
        if (entry.animator != &animator) continue;
        entry.animator = nullptr;  // compacted after the stage, so that indices hold during it
        if (!_ticking) std::erase_if(_animators, [](const Entry& e) { return e.animator == nullptr; });
        return;
    }
}

}  // namespace engine
