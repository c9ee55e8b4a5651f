#pragma once

#include <functional>

#include "engine/camera/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/rect_transform.h"

namespace game {

// Keeps a display-only 3D object (a unit model) at the screen spot of a
// widget, as the window camera draws it over the widgets; hides it while the
// widget is not shown or something covers the screen.
class ScreenSpot final : public engine::Component {
public:
    engine::Ref<engine::RectTransform> widget;
    // Screen height of the model, as a share of the widget's height.
    float heightShare = 0.9f;
    // Model height in its own units, to scale it to that share.
    float modelHeight = 1.6f;
    std::function<bool()> covered;

    // The window camera of the scene, or nothing.
    static engine::Camera* WindowCamera();

protected:
    void LateUpdate() override;

private:
    void SetShown(bool shown);
    bool _shown = true;
    bool _placedOnce = false;
};

// Puts `object` and everything under it on `layer`.
void SetLayerRecursively(engine::GameObject& object, int layer);

}  // namespace game
