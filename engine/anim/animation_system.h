#pragma once

#include <vector>

#include "engine/scene/world.h"

namespace engine {

class Animator;
class ParticleEffect;

// Advances the enabled animators, then the playing effects, by game time at
// FrameStage::Animation. Components that join during the stage wait for the
// next frame; those that leave are skipped at once.
class AnimationSystem final : public WorldSystem {
public:
    explicit AnimationSystem(World& world) : _world(world) {}

    void Tick(FrameStage stage) override;

private:
    friend class Animator;
    friend class ParticleEffect;

    // Every enabled animator, in the order enabled, which is the order their
    // events fire in within a frame; only those whose state has events are
    // advanced, found without reading the others.
    struct Entry {
        Animator* animator;
        bool advanced;
    };

    void AdvanceAnimators(float seconds);
    void Add(Animator& animator, bool advanced) { _animators.push_back({&animator, advanced}); }
    void SetAdvanced(const Animator& animator, bool advanced);
    void Remove(const Animator& animator);
    template <class T>
    static void AdvanceAll(std::vector<T*>& list, float seconds) {
        const std::size_t count = list.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (T* item = list[i]) item->Advance(seconds);
        }
    }
    template <class T>
    void Remove(std::vector<T*>& list, T& item) {
        for (T*& entry : list) {
            if (entry != &item) continue;
            entry = nullptr;  // compacted after the stage, so that indices hold during it
            if (!_ticking) std::erase(list, nullptr);
            return;
        }
    }

    World& _world;
    // Game seconds advanced so far: the time of animators whose state has no events.
    double _clock = 0.0;
    std::vector<Entry> _animators;
    std::vector<ParticleEffect*> _effects;
    bool _ticking = false;
};

}  // namespace engine
