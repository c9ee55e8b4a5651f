#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/world.h"
#include "engine/ui/pointer_events.h"

namespace engine {

// Turns the pointer of engine::Input into UI events, once per frame right
// after the pointer state is applied (before any Update): down and up to the
// object that took the press, click when the release is over that same
// object, begin-drag, drag and end-drag to the nearest drag handler. Each
// event goes to the topmost raycast-target widget's nearest object (itself or
// an ancestor) that handles it. Made by the first canvas or raycaster.
class EventSystem final : public WorldSystem {
public:
    explicit EventSystem(World& world);

    static EventSystem& Current() { return World::Current().System<EventSystem>(); }

    // How far (screen pixels) the pointer moves before a drag begins.
    float dragThreshold = 10.0f;

    // Every raycast-target widget under the point from every raycaster, topmost first.
    std::vector<RaycastResult> RaycastAll(glm::vec2 screenPx) const;
    // Whether a widget lies under the pointer: where board touches must not go.
    bool IsPointerOverUi() const;
    bool IsPointerOverUi(glm::vec2 screenPx) const { return !RaycastAll(screenPx).empty(); }

    const PointerEventData& Pointer() const { return _pointer; }

private:
    void Process();

    World& _world;
    PointerEventData _pointer;
};

}  // namespace engine
