#pragma once

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace engine {

// Scales a root canvas with the screen, so a layout made for the reference
// resolution fits any screen.
class CanvasScaler final : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;  // ConstantPixelSize
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 matches the width, 1 the height, in between blends them (in log space).
    float matchWidthOrHeight = 0.0f;

    float ScaleFactorFor(glm::vec2 screenSize) const;
    // Scale mode, reference resolution and match settings, so that popups
    // scale like the screen they open over.
    void CopyFrom(const CanvasScaler& other);
};

// A screen-space layer drawn over the 3D view. Root canvases cover the screen
// and are drawn in ascending sortingOrder (equal orders in scene order); a
// canvas under another draws with its parent unless overrideSorting.
class Canvas final : public Component {
public:
    int sortingOrder = 0;
    bool overrideSorting = false;

    // Without a parent canvas.
    bool IsRoot() const;
    Canvas* RootCanvas();
    // From the scaler on this (root) canvas, else 1.
    float ScaleFactor() const;
    // The order this canvas draws at: its own when root or overriding,
    // otherwise its parent canvas's.
    int EffectiveSortingOrder() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Canvas* ParentCanvas() const;
};

}  // namespace engine
