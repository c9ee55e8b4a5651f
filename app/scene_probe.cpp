/*
 * Queues pointer events for the world's input, all as finger 0, and projects world positions to
 * screen points through the main camera.
 */
#include "app/scene_probe.h"

#include "app/request.h"
#include "engine/camera/camera.h"
#include "engine/scene/world.h"

namespace app {

void DeliverPointer(engine::World& world, engine::PointerEvent::Action action, glm::vec2 screen) {
    world.System<engine::Input>().Enqueue({.action = action, .position = screen, .finger = 0});
}

glm::vec2 ProjectToScreen(const glm::vec3& position) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) throw RequestError("there is no active main camera");
    const glm::vec3 screen = camera->WorldToScreenPoint(position);
    // The z here is the depth in front of the camera; zero depth is refused too.
    if (screen.z <= 0.0f) throw RequestError("the point is behind the main camera");
    return {screen.x, screen.y};
}

}  // namespace app
