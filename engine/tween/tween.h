#pragma once

#include <algorithm>
#include <functional>

#include "engine/scene/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_core.h"

namespace engine {

// What every tween handle offers. The settings chain:
//     _hitTw = Tweens::LocalMoveZ(tr, z, 0.05f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
// A handle reads as not active once its tween completed or was killed, or
// its world is gone; every call on such a handle does nothing.
class TweenHandle {
public:
    bool IsActive() const;
    // Active and not paused (also while its delay runs).
    bool IsPlaying() const;

    // With `complete`, jumps to the end and runs the completion first.
    void Kill(bool complete = false);
    void Complete();
    void Pause();
    void Play();

protected:
    TweenHandle() = default;
    explicit TweenHandle(TweenCore* core) : _core(core) {}

    // The tween if it may still be set up or controlled on its own; a nested
    // one refuses control with a warning naming `action`.
    TweenCore* Controllable(const char* action) const;
    TweenCore* Settable() const;

    Ref<TweenCore> _core;
};

template <class Self>
class TweenControls : public TweenHandle {
public:
    Self& SetEase(Ease ease) {
        if (TweenCore* core = Settable()) core->settings.ease = ease;
        return This();
    }
    // `loops` -1 is endless (0 counts as 1). A yo-yo loop of 2 goes there and back.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        if (TweenCore* core = Settable()) {
            core->settings.loops = loops < 0 ? -1 : std::max(loops, 1);
            core->settings.loopType = type;
        }
        return This();
    }
    Self& SetDelay(float seconds) {
        if (TweenCore* core = Settable()) core->settings.delay = seconds;
        return This();
    }
    // Runs on the unscaled clock, so it plays while the game's time is stopped.
    Self& SetUnscaled(bool unscaled = true) {
        if (TweenCore* core = Settable()) core->settings.unscaled = unscaled;
        return This();
    }
    // The end value is added to the start value read when the tween starts.
    Self& SetRelative(bool relative = true) {
        if (TweenCore* core = Settable()) core->settings.relative = relative;
        return This();
    }
    // Runs once, after the end values are set; not after a plain Kill.
    Self& OnComplete(std::function<void()> callback) {
        if (TweenCore* core = Settable()) core->settings.onComplete = std::move(callback);
        return This();
    }

protected:
    using TweenHandle::TweenHandle;

private:
    Self& This() { return static_cast<Self&>(*this); }
};

// A handle to one tween; empty by default. Cheap to copy and keep in a field.
class Tween : public TweenControls<Tween> {
public:
    Tween() = default;
    explicit Tween(TweenCore* core) : TweenControls(core) {}

    bool operator==(const Tween& other) const { return _core == other._core; }

private:
    friend class Sequence;
};

// A handle to a sequence. Items are laid out on the sequence's own timeline
// before it first advances; the tweens put into it are owned and played by it
// and no longer run, or take Kill, Complete or Pause, on their own.
// - An item's own delay moves it along the timeline; its clock is the sequence's.
// - An endless tween plays one loop inside a sequence.
// - Items run in timeline order, so a later tween of the same value starts
//   from what an earlier one left; their completions run on every forward pass.
// - Restart and Incremental loops of a sequence both replay it from the start;
//   Yoyo plays it backwards, without running completions on the way back.
// - When the target of any item is destroyed the whole sequence dies quietly.
class Sequence : public TweenControls<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(SequenceCore* core);

    // At the end of the timeline.
    Sequence& Append(Tween tween);
    // At the start of the item added last (together with it).
    Sequence& Join(Tween tween);
    // At `seconds` on the timeline.
    Sequence& Insert(float seconds, Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float seconds, std::function<void()> callback);

    // The length of one pass of the timeline so far.
    float Duration() const;

    // The sequence as a plain tween handle (to keep in a Tween field or nest).
    Tween AsTween() const { return Tween(_core.Get()); }

private:
    SequenceCore* Editable(const char* action) const;
    void Place(Tween tween, float at, const char* action);
};

}  // namespace engine
