/*
 * Runs the clock of a tween and leaves the values to the derived class through Startup and Apply.
 * A tween in a system's list moves by Advance, which spends deltas on the delay and then the loops
 * until Finish; a nested one is placed by Seek and does not die at its end. Setters and callbacks
 * may kill the tween, so _dead is read again after calls that can reach them.
 */
#include "engine/tween/tween_core.h"

#include <algorithm>

namespace engine {

float TweenCore::Progress(int loop, float position) const {
    float t = settings.duration > 0.0f ? std::clamp(position / settings.duration, 0.0f, 1.0f) : 1.0f;
    // Mirrored before easing, so a quarter into a back leg is eased at 0.75.
    if (IsBackwardLeg(loop)) t = 1.0f - t;
    return EaseValue(settings.ease, t);
}

void TweenCore::StartIfNeeded() {
    if (_started) return;
    // Set first, so a getter that comes back in through the handle cannot run Startup twice.
    _started = true;
    Startup();
}

void TweenCore::Advance(float seconds) {
    if (_dead) return;
    if (!_delayDone) {
        _delayElapsed += seconds;
        if (_delayElapsed < settings.delay) return;
        // The rest goes to the first loop: a delay of 0.5 with 0.4 elapsed and a step of 0.3
        // leaves 0.2.
        seconds = _delayElapsed - settings.delay;
        _delayDone = true;
    }
    if (!TargetAlive()) {
        Kill();
        return;
    }
    StartIfNeeded();
    if (_dead) return;

    const float duration = settings.duration;
    if (duration <= 0.0f) {
        // No time to spend: a finite run is over at once, an endless one rests at its end.
        _loop = settings.loops < 0 ? 0 : settings.loops - 1;
        Apply(_loop, 0.0f);
        if (settings.loops >= 0 && !_dead) Finish();
        return;
    }

    _position += seconds;
    // With duration 1 and 3 loops, a first step of 2.5 shows the ends of loops 0 and 1, then loop
    // 2 at 0.5.
    while (_position >= duration) {
        if (settings.loops >= 0 && _loop + 1 >= settings.loops) {
            _position = duration;
            Apply(_loop, duration);
            if (!_dead) Finish();
            return;
        }
        // The end of each loop is shown, so that a sequence runs what it passes.
        Apply(_loop, duration);
        if (_dead) return;
        _position -= duration;
        ++_loop;
        OnLoopStart(_loop);
    }
    Apply(_loop, _position);
}

void TweenCore::Complete() {
    if (_dead) return;
    if (!TargetAlive()) {
        Kill();
        return;
    }
    _delayDone = true;
    StartIfNeeded();
    if (_dead) return;
    if (settings.loops >= 0) _loop = std::max(settings.loops - 1, 0);
    _position = settings.duration;
    Apply(_loop, _position);
    if (!_dead) Finish();
}

void TweenCore::Kill() {
    if (_dead) return;
    _dead = true;
    settings.onComplete = nullptr;
    OnKilled();
}

void TweenCore::Finish() {
    _dead = true;
    // Moved out first: the callback may start new tweens or touch this handle.
    auto onComplete = std::move(settings.onComplete);
    settings.onComplete = nullptr;
    OnKilled();
    if (onComplete) onComplete();
}

void TweenCore::Seek(float local, bool forward) {
    StartIfNeeded();
    const float span = Span();
    local = std::clamp(local, 0.0f, span);
    const float duration = settings.duration;
    int loop = settings.loops - 1;
    float position = duration;
    // With duration 1 and 2 loops, 1.25 is loop 1 at 0.25; the full span stays at the end of loop
    // 1.
    if (local < span && duration > 0.0f) {
        loop = std::min(static_cast<int>(local / duration), settings.loops - 1);
        position = local - static_cast<float>(loop) * duration;
    }
    Apply(loop, position);
    if (local < span) {
        _passComplete = false;
    } else if (forward && !_passComplete) {
        _passComplete = true;
        if (settings.onComplete) {
            auto onComplete = settings.onComplete;  // kept: the next pass runs it again
            onComplete();
        }
    }
}

}  // namespace engine
