/*
 * Makes sure the event system exists, and answers raycasts from a fresh layout, keeping only the
 * hits that belong to this raycaster.
 */
#include "engine/ui/graphic_raycaster.h"

#include "engine/scene/world.h"
#include "engine/ui/event_system.h"
#include "engine/internal/ui/ui_layout.h"

namespace engine {

void GraphicRaycaster::Awake() { GetWorld().System<EventSystem>(); }

void GraphicRaycaster::Raycast(glm::vec2 screenPx, std::vector<RaycastResult>& results) {
    if (!IsActiveAndEnabled()) return;
    RaycastDrawn(LayoutUi(GetWorld()), screenPx, this, results);
}

}  // namespace engine
