#include "engine/tween/sequence_core.h"

#include <algorithm>

namespace engine {

void SequenceCore::Add(std::unique_ptr<TweenCore> tween, float at) {
    TweenCore& added = *tween;
    added._nested = true;
    // The sequence plays it; its own delay only moves it along the timeline.
    Item item;
    item.start = std::max(at, 0.0f) + std::max(added.settings.delay, 0.0f);
    added.settings.delay = 0.0f;
    added._delayDone = true;
    settings.duration = std::max(settings.duration, item.start + added.Span());
    item.tween = std::move(tween);
    _items.push_back(std::move(item));
    _lastStart = std::max(at, 0.0f);
}

void SequenceCore::AddCallback(std::function<void()> callback, float at) {
    Item item;
    item.callback = std::move(callback);
    item.start = std::max(at, 0.0f);
    settings.duration = std::max(settings.duration, item.start);
    _items.push_back(std::move(item));
}

bool SequenceCore::TargetAlive() const {
    if (!TweenCore::TargetAlive()) return false;
    return std::all_of(_items.begin(), _items.end(), [](const Item& item) {
        return !item.tween || item.tween->TargetAlive();
    });
}

void SequenceCore::Startup() {
    // Items run in timeline order, so a later tween of the same value reads
    // the value an earlier one left.
    std::stable_sort(_items.begin(), _items.end(),
                     [](const Item& a, const Item& b) { return a.start < b.start; });
}

void SequenceCore::Apply(int loop, float position) {
    const float time = std::clamp(Progress(loop, position), 0.0f, 1.0f) * settings.duration;
    Show(time, !IsBackwardLeg(loop));
}

void SequenceCore::Show(float time, bool forward) {
    const bool atEnd = time >= settings.duration;
    const std::size_t count = _items.size();
    for (std::size_t n = 0; n < count; ++n) {
        Item& item = _items[forward ? n : count - 1 - n];
        if (item.callback) {
            if (time < item.start) {
                item.fired = false;
            } else if (forward && !item.fired) {
                item.fired = true;
                item.callback();
                if (IsDead()) return;
            }
            continue;
        }
        TweenCore& tween = *item.tween;
        if (!tween._started && time < item.start) continue;  // not reached yet
        const float local = atEnd ? tween.Span() : std::clamp(time - item.start, 0.0f, tween.Span());
        if (local == item.shown) continue;
        item.shown = local;
        tween.Seek(local, forward);
        if (IsDead()) return;
    }
}

void SequenceCore::OnLoopStart(int /*loop*/) {
    if (settings.loopType == LoopType::Yoyo) return;  // the back leg unwinds by itself
    // Rewound last to first, so that each value ends at its earliest start.
    for (auto it = _items.rbegin(); it != _items.rend(); ++it) {
        it->fired = false;
        if (!it->tween || !it->tween->_started) continue;
        it->shown = 0.0f;
        it->tween->Seek(0.0f, false);
    }
}

void SequenceCore::OnKilled() {
    for (Item& item : _items) {
        if (item.tween) item.tween->Kill();
    }
}

}  // namespace engine
