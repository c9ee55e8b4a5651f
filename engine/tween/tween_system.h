#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/scene/world.h"
#include "engine/tween/tween_core.h"

namespace engine {

// Runs the tweens of one world at FrameStage::Tweens, each with the frame's
// scaled delta or, when set to the unscaled clock, the unscaled delta.
//
// When things happen:
// - A tween made outside the tween stage (in Awake, Update, a routine, a
//   button handler) first advances at the tween stage of the same frame, by
//   that frame's whole delta. One made during the tween stage (in a completion
//   callback) first advances at the next frame's.
// - Start values are read by the getter once, at the first advance that gets
//   past the delay (at once for no delay), and not at creation.
// - Tweens advance in creation order; a tween whose target is gone is dropped
//   without another setter call or callback.
// - Killed and completed tweens read as not active at once; their storage is
//   freed at the end of the tween stage.
class TweenSystem final : public WorldSystem {
public:
    explicit TweenSystem(World& world) : _world(world) {}
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    void Tick(FrameStage stage) override;

    // Takes the tween into the running list.
    TweenCore& Add(std::unique_ptr<TweenCore> tween);
    // Hands a tween over to a sequence, which plays it from then on.
    std::unique_ptr<TweenCore> Release(TweenCore& tween);

    // Tweens and sequences not yet completed or killed, nested ones not counted.
    std::size_t ActiveCount() const;

private:
    void Sweep();

    World& _world;
    std::vector<std::unique_ptr<TweenCore>> _tweens;
};

}  // namespace engine
