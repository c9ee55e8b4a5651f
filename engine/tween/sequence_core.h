#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/tween_core.h"

namespace engine {

// A timeline of nested tweens and callbacks, played as one tween: its ease
// maps its own time, its loops replay the whole timeline.
class SequenceCore final : public TweenCore {
public:
    SequenceCore() { settings.ease = Ease::Linear; }

    // The time at which the next appended item starts.
    float Duration() const { return settings.duration; }

    // Takes ownership of `tween`, which starts `at` seconds in (plus its own delay).
    void Add(std::unique_ptr<TweenCore> tween, float at);
    void AddCallback(std::function<void()> callback, float at);
    void AddInterval(float seconds) { settings.duration += std::max(seconds, 0.0f); }
    // Where the item added last starts: Join puts the next one there too.
    float LastStart() const { return _lastStart; }

    bool TargetAlive() const override;

protected:
    void Startup() override;
    void Apply(int loop, float position) override;
    void OnLoopStart(int loop) override;
    void OnKilled() override;

private:
    struct Item {
        std::unique_ptr<TweenCore> tween;  // or a callback
        std::function<void()> callback;
        float start = 0.0f;
        float shown = -1.0f;  // the local time last shown; -1 before the first
        bool fired = false;
    };

    // Shows every item at sequence time `time`, running what a forward pass reaches.
    void Show(float time, bool forward);

    std::vector<Item> _items;
    float _lastStart = 0.0f;
};

}  // namespace engine
