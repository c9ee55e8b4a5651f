#include "engine/tween/tween_system.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/log.h"

namespace engine {

TweenSystem::~TweenSystem() = default;

void TweenSystem::Tick(FrameStage stage) {
    if (stage != FrameStage::Tweens) return;
    const TimeState& time = _world.Time();
    // Tweens made by callbacks during this loop are appended and wait a frame.
    const std::size_t count = _tweens.size();
    bool anyGone = false;
    for (std::size_t i = 0; i < count; ++i) {
        TweenCore* tween = _tweens[i].get();
        if (tween == nullptr || tween->IsDead()) {
            anyGone = true;
            continue;
        }
        if (tween->IsPaused()) continue;
        // Game code never brings the frame down: a throwing setter or callback
        // ends its own tween only.
        try {
            tween->Advance(tween->settings.unscaled ? time.unscaledDeltaTime : time.deltaTime);
        } catch (const std::exception& e) {
            Log::Exception(std::string("Tween failed and was killed: ") + e.what());
            tween->Kill();
        } catch (...) {
            Log::Exception("Tween failed and was killed");
            tween->Kill();
        }
        anyGone = anyGone || tween->IsDead();
    }
    if (anyGone) Sweep();
}

TweenCore& TweenSystem::Add(std::unique_ptr<TweenCore> tween) {
    tween->_system = this;
    tween->_runIndex = _tweens.size();
    _tweens.push_back(std::move(tween));
    return *_tweens.back();
}

std::unique_ptr<TweenCore> TweenSystem::Release(TweenCore& tween) {
    if (tween._system != this || tween._runIndex >= _tweens.size() ||
        _tweens[tween._runIndex].get() != &tween) {
        return nullptr;
    }
    return std::move(_tweens[tween._runIndex]);  // the slot is swept later
}

std::size_t TweenSystem::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(_tweens.begin(), _tweens.end(), [](const auto& tween) {
        return tween != nullptr && !tween->IsDead();
    }));
}

void TweenSystem::Sweep() {
    // Freed only after the list is whole again: a dying closure may own
    // anything, even something that makes a new tween.
    std::vector<std::unique_ptr<TweenCore>> dead;
    std::size_t kept = 0;
    for (auto& tween : _tweens) {
        if (tween == nullptr) continue;
        if (tween->IsDead()) {
            dead.push_back(std::move(tween));
            continue;
        }
        tween->_runIndex = kept;
        _tweens[kept++] = std::move(tween);
    }
    _tweens.resize(kept);
}

}  // namespace engine
