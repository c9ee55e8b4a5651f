#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/geometry.h"
#include "engine/physics/layers.h"
#include "engine/scene/component.h"

namespace engine {

// A perspective camera looking along its transform's forward (+z). The world
// is laid out x right, y up, z forward; screen points are pixels of
// engine::Screen, origin top left, y downwards.
class Camera final : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // The layers of the objects it shows.
    LayerMask cullingMask = kAllLayers;
    // Drawn after the screen's widgets, over them, with a depth of its own:
    // 3D models shown inside popups.
    bool overUi = false;

    // The first active and enabled camera of the current world in scene
    // order that draws under the widgets.
    static Camera* Main();
    // The cameras of the current world on active objects, enabled or not, in
    // scene order.
    static std::vector<Camera*> InScene();
    // The first of InScene() that `wanted` accepts, without putting all in order.
    static Camera* FirstInScene(bool (*wanted)(const Camera&));

    // From the near plane through the screen point; unit direction.
    Ray ScreenPointToRay(glm::vec2 screenPx) const;
    // x, y in screen pixels; z the distance in front of the camera (negative
    // behind it, where x and y mean nothing).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;

    // World to view space: right-handed, looking down -z (so the z axis is
    // mirrored from the world's). Scale of the camera's transform is ignored.
    glm::mat4 ViewMatrix() const;
    // OpenGL clip space (depth -1 to 1) for the view space above.
    glm::mat4 ProjectionMatrix(float aspect) const;
    // Width over height of engine::Screen.
    static float ScreenAspect();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static std::vector<Camera*> InSceneWhere(bool (*wanted)(const Camera&));
};

}  // namespace engine
