/*
 * Turns queued raw events into the state of one pointer. Tick consumes events until it applies a
 * down or an up, leaves the rest for the next frame, then calls the listeners.
 */
#include "engine/input/input.h"

namespace engine {

bool Input::Accepts(const PointerEvent& event) const {
    if (!_world.Time().multiTouchEnabled && event.finger != 0) return false;
    // While the pointer is down, only its own finger moves or lifts it.
    if (_held) return event.finger == _finger;
    // Nothing is held, so this up has no accepted down to end.
    if (event.action == PointerEvent::Action::Up) return false;
    return event.action == PointerEvent::Action::Down || event.finger == _finger;
}

void Input::Tick(FrameStage stage) {
    if (stage != FrameStage::Input) return;
    _pressed = false;
    _released = false;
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
            break;
        }
        if (event.action == PointerEvent::Action::Up) {
            _released = true;
            _held = false;
            break;
        }
    }
    // The net movement of the events applied above; a press away from the last position counts
    // too.
    _delta = _position - before;
    for (std::size_t i = 0; i < _listeners.size(); ++i) _listeners[i]();
}

}  // namespace engine
