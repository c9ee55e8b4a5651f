#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/ui/pointer_events.h"

namespace engine {

// On a canvas: finds the raycast-target widgets of that canvas (and of canvases
// under it that have no raycaster of their own) under a screen point.
class GraphicRaycaster final : public Component {
public:
    // Appends the widgets under `screenPx`, topmost first.
    void Raycast(glm::vec2 screenPx, std::vector<RaycastResult>& results);

protected:
    void Awake() override;
};

}  // namespace engine
