#pragma once

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace engine {

// An axis-aligned box on screen: pixels, origin top left, y downwards. The
// automation protocol reports widgets as these ("x", "y", "w", "h").
struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    bool Contains(glm::vec2 point) const {
        return point.x >= x && point.x <= x + w && point.y >= y && point.y <= y + h;
    }
    glm::vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

// UI world space is screen pixels with the origin at the bottom left and y
// up, as the canvas lays widgets out; these convert to and from screen points.
glm::vec2 UiWorldToScreen(const glm::vec3& uiWorld);
glm::vec3 ScreenToUiWorld(glm::vec2 screenPx);

// Whether a screen point falls in the rectangle [min, min + size] of a UI
// object whose world matrix is `localToWorld`; never for one scaled to nothing.
bool RectContainsScreenPoint(const glm::mat4& localToWorld, glm::vec2 min, glm::vec2 size, glm::vec2 screenPx);

// Where a widget sits inside its parent's rectangle. Canvas space has y up:
// anchors and pivot run from (0, 0) at the parent's bottom left to (1, 1) at
// its top right, and a positive anchored y moves the widget up the screen.
// The anchored position is the pivot's offset from the anchor reference point
// (the point at `pivot` inside the anchor box). The object's Transform keeps
// its local scale and z rotation; its local x and y belong to this layout:
// moving the Transform directly (a tween, SetParent keeping the world pose)
// is folded into the anchored position at the next layout.
class RectTransform final : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 sizeDelta{100.0f};

    glm::vec2 AnchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 position);
    // Anchors the widget to one point of its parent, with this size, at
    // this anchored position: the common case of a fixed-size widget.
    void PlaceAt(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);

    // The rectangle in the object's own space, relative to the pivot.
    glm::vec2 Size() const;
    glm::vec2 LocalMin() const { return -pivot * Size(); }

    // The box the widget covers on screen (rotation and scale included).
    ScreenRect ScreenBounds() const;
    // Screen point of the pivot.
    glm::vec2 ScreenPosition() const;
    // Screen point the pivot would take at `anchored` (for targets of moves).
    glm::vec2 AnchoredToScreen(glm::vec2 anchored) const;
    // Whether the point lies in the rectangle as rotated and scaled; never
    // for a widget scaled to nothing.
    bool ContainsScreenPoint(glm::vec2 screenPx) const;

    // Brings the Transforms of this widget and its ancestors up to date with
    // the layout (done for every canvas before events, raycasts and drawing).
    void ForceUpdate() const;
    // Brings only this one up to date; its parent must be current.
    void Layout() const;
    // The same, given the parent's rectangle (in the parent's space) or, for
    // a root canvas, its scale; returns this rectangle's size. For the canvas
    // walk, which already knows both.
    glm::vec2 LayoutIn(glm::vec2 parentMin, glm::vec2 parentSize) const;
    glm::vec2 LayoutAsRoot(float scale) const;

private:
    // ForceUpdate, returning this rectangle's size.
    glm::vec2 LayoutChain() const;
    glm::vec2 ReferencePoint(glm::vec2 parentMin, glm::vec2 parentSize) const;
    glm::vec2 ReferencePoint() const;
    const RectTransform* ParentRect() const;
    bool IsRootCanvas() const;

    mutable glm::vec2 _anchoredPosition{0.0f};
    mutable glm::vec2 _written{0.0f};  // the local x, y the last layout wrote
    mutable bool _laidOut = false;
};

}  // namespace engine
