#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/world.h"

namespace engine {

// One raw pointer event from a backend or the automation protocol. Positions
// are screen pixels, origin top left, y downwards.
struct PointerEvent {
    enum class Action { Down, Move, Up } action = Action::Move;
    glm::vec2 position{0.0f};
    int finger = 0;
};

// The single pointer the game reads: the first finger (or the primary mouse
// button). Queued events are applied at FrameStage::Input, at most one down
// or up per frame, so that a tap is down on one frame and up on the next.
// Keys pressed since the last frame read as pressed for one frame. A paused
// app takes no input: what comes while the world is paused is dropped.
class Input final : public WorldSystem {
public:
    explicit Input(World& world) : _world(world) {}

    // The input of the current world.
    static Input& Current() { return World::Current().System<Input>(); }

    void Enqueue(const PointerEvent& event);
    std::size_t QueuedCount() const { return _queue.size(); }
    // A key by its name as SDL spells it ("Escape", "F11").
    void EnqueueKey(std::string name);
    bool KeyPressed(std::string_view name) const;
    // A screen over the game (an ad, a system dialog) takes the keys while
    // it is up, as it would on a phone: the game reads none. Counted, one
    // release for each hold.
    void HoldKeys() { ++_keyHolds; }
    void ReleaseKeys() {
        if (_keyHolds > 0) --_keyHolds;
    }
    // The pointer lets go where it is, as a phone cancels a touch when the
    // app is sent away; nothing while it is up.
    void ReleasePointer();
    // Drops the events not yet applied (a replay stands in for the device).
    void ClearQueue() { _queue.clear(); }

    bool Pressed() const { return _pressed; }    // went down this frame
    bool Held() const { return _held; }          // is down (the pressed frame included)
    bool Released() const { return _released; }  // went up this frame
    glm::vec2 Position() const { return _position; }
    // How far the pointer moved this frame.
    glm::vec2 Delta() const { return _delta; }
    // The finger that is the pointer while it is down.
    int Finger() const { return _finger; }

    // Called after each frame's pointer state is applied (the UI event system
    // dispatches from here, before any Update runs).
    void AddFrameListener(std::function<void()> listener) { _listeners.push_back(std::move(listener)); }

    void Tick(FrameStage stage) override;

private:
    // False for events that do not belong to the pointer.
    bool Accepts(const PointerEvent& event) const;

    World& _world;
    std::deque<PointerEvent> _queue;
    std::vector<std::string> _queuedKeys;
    std::vector<std::string> _keys;  // pressed this frame
    int _keyHolds = 0;
    std::vector<std::function<void()>> _listeners;
    glm::vec2 _position{0.0f};
    glm::vec2 _delta{0.0f};
    int _finger = 0;
    bool _pressed = false;
    bool _held = false;
    bool _released = false;
};

}  // namespace engine
