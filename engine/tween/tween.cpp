/*
 * Turns calls on handles into operations on the tween behind them, which a handle refers to
 * without owning it. Control calls pass through Controllable, which refuses a nested tween, while
 * settings and sequence building start from Settable, which accepts one. The builder calls then go
 * through Editable, so a timeline can be laid out only until its sequence starts or is nested.
 * Place checks the child, takes it out of its TweenSystem and moves its ownership into the
 * sequence.
 */
#include "engine/tween/tween.h"

#include <string>

#include "engine/core/log.h"
#include "engine/tween/sequence_core.h"
#include "engine/tween/tween_system.h"

namespace engine {

bool TweenHandle::IsActive() const {
    const TweenCore* core = _core.Get();
    return core != nullptr && !core->IsDead();
}

bool TweenHandle::IsPlaying() const { return IsActive() && !_core->IsPaused(); }

TweenCore* TweenHandle::Controllable(const char* action) const {
    TweenCore* core = _core.Get();
    if (core == nullptr || core->IsDead()) return nullptr;
    if (core->IsNested()) {
        Log::Warning(std::string("A tween inside a sequence cannot ") + action +
                     " on its own; the sequence controls it");
        return nullptr;
    }
    return core;
}

// Unlike Controllable this lets a nested tween through, so its settings can still be changed
// inside a sequence.
TweenCore* TweenHandle::Settable() const {
    TweenCore* core = _core.Get();
    return core != nullptr && !core->IsDead() ? core : nullptr;
}

void TweenHandle::Kill(bool complete) {
    if (TweenCore* core = Controllable("be killed")) {
        if (complete) {
            core->Complete();
        } else {
            core->Kill();
        }
    }
}

void TweenHandle::Complete() {
    if (TweenCore* core = Controllable("be completed")) core->Complete();
}

void TweenHandle::Pause() {
    if (TweenCore* core = Controllable("be paused")) core->SetPaused(true);
}

void TweenHandle::Play() {
    if (TweenCore* core = Controllable("be played")) core->SetPaused(false);
}

Sequence::Sequence(SequenceCore* core) : TweenControls(core) {}

SequenceCore* Sequence::Editable(const char* action) const {
    TweenCore* core = Settable();
    if (core == nullptr) return nullptr;
    // HasStarted is already true once part of the delay has elapsed, so a sequence with a delay of
    // 1 s closes at its first nonzero advance, not when the delay ends.
    if (core->HasStarted() || core->IsNested()) {
        Log::Warning(std::string("Sequence already running: ") + action + " ignored");
        return nullptr;
    }
    // The cast is unchecked and relies on a Sequence handle being built only from a SequenceCore.
    return static_cast<SequenceCore*>(core);
}

void Sequence::Place(Tween tween, float at, const char* action) {
    SequenceCore* sequence = Editable(action);
    if (sequence == nullptr) return;
    TweenCore* child = tween._core.Get();
    if (child == nullptr || child->IsDead()) {
        Log::Warning(std::string("Sequence ") + action + " of a tween that is not active ignored");
        return;
    }
    // AsTween can hand a sequence to itself; without the first test it would become its own owner.
    if (child == sequence || child->IsNested() || child->HasStarted()) {
        Log::Warning(std::string("Sequence ") + action +
                     " ignored: the tween is already running or in a sequence");
        return;
    }
    // TweenCore::Span multiplies the duration by the loops, so -1 would give Seek a negative
    // length to clamp to.
    if (child->settings.loops < 0) {
        Log::Warning("An endless tween in a sequence plays one loop");
        child->settings.loops = 1;
    }
    // Release leaves an empty slot in the system's list, which Tick skips and Sweep removes.
    TweenSystem* system = child->Owner();
    std::unique_ptr<TweenCore> owned =
        system != nullptr && system == sequence->Owner() ? system->Release(*child) : nullptr;
    if (!owned) {
        Log::Warning(std::string("Sequence ") + action + " of a tween of another world ignored");
        return;
    }
    sequence->Add(std::move(owned), at);
}

Sequence& Sequence::Append(Tween tween) {
    // Editable runs here and again in Place; a refusal here skips Place, so the warning is logged
    // once.
    if (SequenceCore* sequence = Editable("Append")) Place(tween, sequence->Duration(), "Append");
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (SequenceCore* sequence = Editable("Join")) Place(tween, sequence->LastStart(), "Join");
    return *this;
}

Sequence& Sequence::Insert(float seconds, Tween tween) {
    Place(tween, seconds, "Insert");
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (SequenceCore* sequence = Editable("AppendInterval")) sequence->AddInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (SequenceCore* sequence = Editable("AppendCallback")) {
        sequence->AddCallback(std::move(callback), sequence->Duration());
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> callback) {
    if (SequenceCore* sequence = Editable("InsertCallback")) {
        sequence->AddCallback(std::move(callback), seconds);
    }
    return *this;
}

// Does not test IsDead, so a completed sequence still gives its length while its core exists.
float Sequence::Duration() const {
    const TweenCore* core = _core.Get();
    return core ? static_cast<const SequenceCore*>(core)->Duration() : 0.0f;
}

}  // namespace engine
