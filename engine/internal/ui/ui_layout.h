#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/pointer_events.h"

namespace engine {

class Canvas;
class Graphic;
class GraphicRaycaster;
class World;

// A graphic in the place it is drawn, with its geometry as laid out.
struct DrawnGraphic {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;               // the canvas whose sort order it draws at
    GraphicRaycaster* raycaster = nullptr;  // the raycaster that finds it, if any
    int sortingOrder = 0;
    glm::mat4 localToWorld{1.0f};  // UI world space: screen pixels, y up
    glm::vec2 rectMin{0.0f};       // its rectangle in its own space
    glm::vec2 rectSize{0.0f};
};

// Lays out every active canvas of `world` and lists its active graphics back
// to front: canvases by ascending sort order (equal orders in scene order),
// each in hierarchy order. Events, raycasts and the draw list all use it, so
// what is drawn on top is what the pointer hits.
std::vector<DrawnGraphic> LayoutUi(World& world);
// The same layout without the list: for each frame's events, which need the
// widgets in place before any Update but draw nothing.
void LayoutCanvases(World& world);

// Appends the raycast-target graphics of `drawn` under the point, topmost
// first: those `raycaster` finds, or those any raycaster finds when null.
void RaycastDrawn(const std::vector<DrawnGraphic>& drawn, glm::vec2 screenPx,
                  const GraphicRaycaster* raycaster, std::vector<RaycastResult>& results);

}  // namespace engine
