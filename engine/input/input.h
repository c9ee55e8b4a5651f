#pragma once

#include <cstddef>
#include <deque>
#include <functional>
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
class Input final : public WorldSystem {
public:
    explicit Input(World& world) : _world(world) {}

    // The input of the current world.
    static Input& Current() { return World::Current().System<Input>(); }

    void Enqueue(const PointerEvent& event) { _queue.push_back(event); }
    std::size_t QueuedCount() const { return _queue.size(); }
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
    std::vector<std::function<void()>> _listeners;
    glm::vec2 _position{0.0f};
    glm::vec2 _delta{0.0f};
    int _finger = 0;
    bool _pressed = false;
    bool _held = false;
    bool _released = false;
};

}  // namespace engine
