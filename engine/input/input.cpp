/*
 * Turns queued pointer and key events into state that holds for one frame. At the Input stage,
 * Tick clears the last frame's flags, applies the events that Accepts lets through until a down or
 * up is taken, then sets the delta and calls the listeners.
 */
#include "engine/input/input.h"

#include <algorithm>

namespace engine {

void Input::Enqueue(const PointerEvent& event) {
    if (!_world.Paused()) _queue.push_back(event);
}

void Input::EnqueueKey(std::string name) {
    if (!_world.Paused()) _queuedKeys.push_back(std::move(name));
}

bool Input::KeyPressed(std::string_view name) const {
    return _keyHolds == 0 && std::find(_keys.begin(), _keys.end(), name) != _keys.end();
}

void Input::ReleasePointer() {
    // Queued behind earlier events, so Held stays true until a later Tick reaches it.
    if (_held) _queue.push_back({PointerEvent::Action::Up, _position, _finger});
}

bool Input::Accepts(const PointerEvent& event) const {
    if (!_world.Time().multiTouchEnabled && event.finger != 0) return false;
    // While the pointer is down, only its own finger moves or lifts it.
    if (_held) return event.finger == _finger;
    // With the pointer up, any finger may press, but only the last one used may still move it.
    if (event.action == PointerEvent::Action::Up) return false;
    return event.action == PointerEvent::Action::Down || event.finger == _finger;
}

void Input::Tick(FrameStage stage) {
    if (stage != FrameStage::Input) return;
    _pressed = false;
    _released = false;
    _keys.clear();
    _keys.swap(_queuedKeys);
    const glm::vec2 before = _position;
    while (!_queue.empty()) {
        const PointerEvent event = _queue.front();
        _queue.pop_front();
        if (!Accepts(event)) continue;
        _position = event.position;
        if (event.action == PointerEvent::Action::Down) {
            _finger = event.finger;
            _pressed = true;
            _held = true;
            // With Down, Move, Up queued, this frame takes Down and the next takes Move and Up.
            break;
        }
        if (event.action == PointerEvent::Action::Up) {
            _released = true;
            _held = false;
            break;
        }
    }
    _delta = _position - before;
    for (std::size_t i = 0; i < _listeners.size(); ++i) _listeners[i]();
}

}  // namespace engine
