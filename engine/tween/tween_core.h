#pragma once

#include <cmath>
#include <concepts>
#include <cstddef>
#include <functional>
#include <utility>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/object.h"
#include "engine/tween/ease.h"

namespace engine {

class TweenSystem;
class SequenceCore;

// How a tween with more than one loop goes on after each loop.
enum class LoopType {
    Restart,      // back to the start values
    Yoyo,         // every second loop plays backwards, the ease reversed in time
    Incremental,  // each loop starts where the last ended
};

struct TweenSettings {
    float duration = 0.0f;  // of one loop
    int loops = 1;          // -1: endless
    LoopType loopType = LoopType::Restart;
    float delay = 0.0f;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;  // runs on the unscaled clock
    bool relative = false;  // the end value is added to the start value
    std::function<void()> onComplete;
};

// The state of one running tween or sequence. Owned by its TweenSystem, or by
// the sequence it was put into; the game holds `Tween` handles instead.
class TweenCore : public Object {
public:
    TweenSettings settings;

    bool IsDead() const { return _dead; }
    bool IsNested() const { return _nested; }
    bool IsPaused() const { return _paused; }
    void SetPaused(bool paused) { _paused = paused; }
    TweenSystem* Owner() const { return _system; }
    bool HasStarted() const { return _started || _delayElapsed > 0.0f; }

    // Spends `seconds` of its clock: the delay first, then the loops.
    void Advance(float seconds);
    // Jumps to the end (the end of the current loop when endless) and completes.
    void Complete();
    // Stops where it is; no callback runs.
    void Kill();

    // Whether the object it animates (if any) still exists.
    virtual bool TargetAlive() const { return !_hasTarget || static_cast<bool>(_target); }
    void SetTarget(Ref<Object> target) {
        _target = target;
        _hasTarget = static_cast<bool>(target.Id());
    }

protected:
    TweenCore() = default;

    // Reads the start values; runs once, when the delay is over.
    virtual void Startup() = 0;
    // Sets the animated values to their state at `position` seconds into `loop`.
    virtual void Apply(int loop, float position) = 0;
    virtual void OnLoopStart(int /*loop*/) {}
    virtual void OnKilled() {}

    // The eased progress at `position` into `loop`, mirrored on yo-yo back legs.
    float Progress(int loop, float position) const;
    bool IsBackwardLeg(int loop) const {
        return settings.loopType == LoopType::Yoyo && loop % 2 == 1;
    }

private:
    friend class TweenSystem;
    friend class SequenceCore;

    void StartIfNeeded();
    void Finish();
    // Inside a sequence: shows the state at `local` seconds of its whole span.
    void Seek(float local, bool forward);
    float Span() const { return settings.duration * static_cast<float>(settings.loops); }

    Ref<Object> _target;
    bool _hasTarget = false;
    TweenSystem* _system = nullptr;
    std::size_t _runIndex = 0;
    float _delayElapsed = 0.0f;
    bool _delayDone = false;
    bool _started = false;
    bool _dead = false;
    bool _paused = false;
    bool _nested = false;
    bool _passComplete = false;  // nested: completion ran in this pass of the sequence
    int _loop = 0;
    float _position = 0.0f;
};

// How each kind of value is interpolated and added up.
template <class T>
struct TweenValue {
    static T Change(const T& start, const T& end) { return end - start; }
    static T At(const T& start, const T& change, float t) { return start + change * t; }
    static T Offset(const T& start, const T& change, int loops) {
        return start + change * static_cast<float>(loops);
    }
    static T Add(const T& start, const T& amount) { return start + amount; }
};

// Rotations take the shortest way; a relative end turns about the own axes.
template <>
struct TweenValue<glm::quat> {
    static glm::quat Change(const glm::quat& start, const glm::quat& end) {
        glm::quat change = glm::normalize(glm::inverse(start) * end);
        return change.w < 0.0f ? -change : change;
    }
    static glm::quat At(const glm::quat& start, const glm::quat& change, float t) {
        return Turn(start, change, t);
    }
    static glm::quat Offset(const glm::quat& start, const glm::quat& change, int loops) {
        return Turn(start, change, static_cast<float>(loops));
    }
    static glm::quat Add(const glm::quat& start, const glm::quat& amount) {
        return start * amount;
    }

private:
    // Axis and angle rather than slerp, so that overshooting eases go past the end.
    static glm::quat Turn(const glm::quat& start, const glm::quat& change, float t) {
        const float angle = glm::angle(change);
        if (angle < 1e-6f) return start;
        return glm::normalize(start * glm::angleAxis(angle * t, glm::axis(change)));
    }
};

template <class T>
concept Tweenable = std::same_as<T, float> || std::same_as<T, glm::vec2> ||
                    std::same_as<T, glm::vec3> || std::same_as<T, glm::vec4> ||
                    std::same_as<T, glm::quat>;

// A tween of any property reached through a getter and a setter.
template <Tweenable T>
class PropertyTween final : public TweenCore {
public:
    PropertyTween(std::function<T()> getter, std::function<void(const T&)> setter, T end)
        : _getter(std::move(getter)), _setter(std::move(setter)), _end(end) {}

protected:
    void Startup() override {
        _start = _getter();
        if (settings.relative) _end = TweenValue<T>::Add(_start, _end);
        _change = TweenValue<T>::Change(_start, _end);
    }

    void Apply(int loop, float position) override {
        const T base = settings.loopType == LoopType::Incremental
                           ? TweenValue<T>::Offset(_start, _change, loop)
                           : _start;
        _setter(TweenValue<T>::At(base, _change, Progress(loop, position)));
    }

private:
    std::function<T()> _getter;
    std::function<void(const T&)> _setter;
    T _start{};
    T _end;
    T _change{};
};

}  // namespace engine
