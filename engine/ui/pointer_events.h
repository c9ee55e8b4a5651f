#pragma once

#include <glm/glm.hpp>

#include "engine/scene/game_object.h"
#include "engine/scene/object.h"

namespace engine {

class Graphic;

// One widget under a screen point.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    int sortingOrder = 0;  // of the canvas it draws in
    int depth = 0;         // its place in the drawing order; larger is on top
    glm::vec2 screenPosition{0.0f};

    bool IsValid() const { return static_cast<bool>(gameObject); }
};

// The pointer as the UI event system sees it, handed to every handler.
struct PointerEventData {
    glm::vec2 position{0.0f};       // screen pixels, origin top left
    glm::vec2 delta{0.0f};          // moved since the previous frame
    glm::vec2 pressPosition{0.0f};  // where it went down
    int pointerId = 0;              // the finger
    Ref<GameObject> pointerPress;      // the object that took the press
    Ref<GameObject> rawPointerPress;   // the topmost widget under the press
    Ref<GameObject> pointerDrag;       // the object that takes the drag
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    bool eligibleForClick = false;  // false once the press turned into someone else's drag
    bool dragging = false;
};

// Interfaces a component implements to hear the pointer on its object (or on
// a widget below it, when no nearer object handles the event).
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& event) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& event) = 0;
};

// Released over the object that took the press.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& event) = 0;
};

class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& event) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData& event) = 0;
};

class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& event) = 0;
};

}  // namespace engine
