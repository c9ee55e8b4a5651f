/*
 * Works out a canvas's UI scale, its place in the canvas hierarchy and its sorting order. Nothing
 * is cached: scale is computed from the current screen size, while root and order are found by
 * walking up the parents on each call. Awake and OnDestroy pair the registry entry.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/screen.h"
#include "engine/internal/scene/component_registry.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace engine {

float CanvasScaler::ScaleFactorFor(glm::vec2 screenSize) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    // Keeps the division below from seeing a zero or negative reference size.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    const glm::vec2 ratio = screenSize / referenceResolution;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(ratio.x, ratio.y);
        case ScreenMatchMode::Shrink: return std::max(ratio.x, ratio.y);
        case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    // Blending in log space keeps a 2x wider and a 2x taller screen symmetric.
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // With ratios 2 and 0.5 and match 0.5, the logs 1 and -1 blend to 0, giving scale 1; a plain
    // average would give 1.25.
    return std::exp2(std::lerp(std::log2(ratio.x), std::log2(ratio.y), match));
}

void CanvasScaler::CopyFrom(const CanvasScaler& other) {
    uiScaleMode = other.uiScaleMode;
    scaleFactor = other.scaleFactor;
    referenceResolution = other.referenceResolution;
    screenMatchMode = other.screenMatchMode;
    matchWidthOrHeight = other.matchWidthOrHeight;
}

// Registered for its whole life, enabled or not: a disabled canvas still hides
// the canvases under it from the layout.
void Canvas::Awake() {
    ComponentRegistry<Canvas>::Add(*this);
    GetGameObject().GetOrAddComponent<RectTransform>();
    GetWorld().System<EventSystem>();
}

void Canvas::OnDestroy() { ComponentRegistry<Canvas>::Remove(*this); }

Canvas* Canvas::ParentCanvas() const {
    // Starting one object up keeps a canvas from finding itself, which would make RootCanvas loop
    // forever.
    const Transform* parent = GetTransform().Parent();
    return parent != nullptr ? parent->GetGameObject().GetComponentInParent<Canvas>() : nullptr;
}

bool Canvas::IsRoot() const { return ParentCanvas() == nullptr; }

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    while (Canvas* parent = root->ParentCanvas()) root = parent;
    return root;
}

float Canvas::ScaleFactor() const {
    // Only a scaler on this same object counts; a parent canvas's scale is not inherited here.
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    if (scaler == nullptr) return 1.0f;
    return scaler->ScaleFactorFor(
        {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
}

int Canvas::EffectiveSortingOrder() const {
    if (overrideSorting) return sortingOrder;
    const Canvas* parent = ParentCanvas();
    // Without the override a nested canvas's own order is ignored: 9 under a root of 5 yields 5.
    return parent != nullptr ? parent->EffectiveSortingOrder() : sortingOrder;
}

}  // namespace engine
