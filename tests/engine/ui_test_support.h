/*
 * Shared helpers for the UI tests: they build canvases and widgets in a World, set the headless
 * screen size and send taps. MakeCanvas comes first, since MakeImage needs a parent object for its
 * widget, and Place applies a RectLayout to any object, including those without an image. Sizes
 * and positions are meant for a 1080 x 1920 screen.
 */
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"

namespace engine::testing {

constexpr float kFrame = 1.0f / 60.0f;

// Restores the headless screen size after a test changes it.
struct ScreenGuard {
    ScreenGuard(int width, int height) { Screen::SetSize(width, height); }
    // Goes back to the fixed reference size, not to the size found on entry, so an inner guard
    // would not restore an outer one's size.
    ~ScreenGuard() { Screen::SetSize(1080, 1920); }
};

// Left at its defaults, this is a 100 x 100 box centred in its parent, so tests name just the
// fields that differ.
struct RectLayout {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};
};

// A root canvas laid out for the 1080 x 1920 reference, matching `match`.
inline GameObject& MakeCanvas(World& world, std::string name, int sortingOrder = 0, float match = 0.0f) {
    GameObject& object = world.CreateObject(std::move(name));
    Canvas& canvas = object.AddComponent<Canvas>();
    canvas.sortingOrder = sortingOrder;
    CanvasScaler& scaler = object.AddComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.matchWidthOrHeight = match;
    object.AddComponent<GraphicRaycaster>();
    return object;
}

inline RectTransform& Place(GameObject& object, const RectLayout& layout) {
    RectTransform& rect = object.GetOrAddComponent<RectTransform>();
    rect.anchorMin = layout.anchorMin;
    rect.anchorMax = layout.anchorMax;
    rect.pivot = layout.pivot;
    rect.sizeDelta = layout.sizeDelta;
    // Set after the anchors and pivot, since an anchored position is the offset of the pivot from
    // the anchors.
    rect.SetAnchoredPosition(layout.anchoredPosition);
    return rect;
}

// An image widget under `parent`.
inline Image& MakeImage(World& world, std::string name, GameObject& parent, const RectLayout& layout) {
    GameObject& object = world.CreateObject(std::move(name), &parent.GetTransform());
    Place(object, layout);
    return object.AddComponent<Image>();
}

// Queues press and release at the same point, then steps two frames so that the whole tap has been
// handled on return.
inline void Tap(World& world, glm::vec2 at) {
    Input& input = world.System<Input>();
    input.Enqueue({PointerEvent::Action::Down, at});
    input.Enqueue({PointerEvent::Action::Up, at});
    world.Step(kFrame);
    world.Step(kFrame);
}

}  // namespace engine::testing
