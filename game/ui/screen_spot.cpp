/*
 * Each frame, after the other updates, the component decides whether its widget can be seen and
 * moves the model to a layer that is drawn or hidden. A visible model is then placed on the ray
 * through the widget's centre, 10 units in front of the window camera, and scaled to the widget's
 * height in pixels.
 */
#include "game/ui/screen_spot.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/screen.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/flow/flow_templates.h"

namespace game {

void SetLayerRecursively(engine::GameObject& object, int layer) {
    object.SetLayer(layer);
    for (engine::Transform* child : object.GetTransform().Children()) SetLayerRecursively(child->GetGameObject(), layer);
}

engine::Camera* ScreenSpot::WindowCamera() {
    return engine::Camera::FirstInScene([](const engine::Camera& camera) { return camera.overUi; });
}

void ScreenSpot::SetShown(bool shown) {
    // _shown starts as true, so without _placedOnce a first call with true would leave the model
    // on its old layer.
    if (shown == _shown && _placedOnce) return;
    _shown = shown;
    _placedOnce = true;
    SetLayerRecursively(GetGameObject(), shown ? kUnitWindowLayer : kHiddenLayer);
}

void ScreenSpot::LateUpdate() {
    engine::RectTransform* rect = widget.Get();
    engine::Camera* camera = WindowCamera();
    const bool shown = rect != nullptr && camera != nullptr && rect->GetGameObject().ActiveInHierarchy() &&
                       !(covered && covered());
    SetShown(shown);
    if (!shown) return;
    const engine::ScreenRect bounds = rect->ScreenBounds();
    const engine::Ray ray = camera->ScreenPointToRay(bounds.Center());
    const glm::vec3 forward = camera->GetTransform().Forward();
    constexpr float kDepth = 10.0f;
    // worldPerPixel holds only on the plane at depth kDepth. Dividing by this share puts slanted
    // rays on that plane too.
    const float along = glm::dot(ray.direction, forward);
    if (along <= 0.0f) return;
    // Feet at the widget's lower part, so the model stands in it.
    const float worldPerPixel = 2.0f * kDepth * std::tan(glm::radians(camera->fieldOfView) * 0.5f) /
                                static_cast<float>(engine::Screen::Height());
    // With a field of view of 60 degrees and 1920 pixels, a pixel is 0.006 units; a 200-pixel
    // widget gives 180 x 0.006 = 1.08.
    const float height = bounds.h * heightShare * worldPerPixel;
    glm::vec3 at = ray.origin + ray.direction * (kDepth / along);
    at -= camera->GetTransform().Up() * (height * 0.5f);
    GetTransform().SetPosition(at);
    GetTransform().SetLocalScale(glm::vec3(height / modelHeight));
}

}  // namespace game
