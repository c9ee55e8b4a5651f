#include "app/scene_probe.h"

#include "app/request.h"
#include "engine/camera/camera.h"
#include "engine/input/input.h"
#include "engine/scene/world.h"

namespace app {

void DeliverPointer(engine::World& world, PointerAction action, glm::vec2 screen) {
    using Action = engine::PointerEvent::Action;
    const Action kind = action == PointerAction::Down ? Action::Down
                        : action == PointerAction::Up ? Action::Up
                                                      : Action::Move;
    world.System<engine::Input>().Enqueue({.action = kind, .position = screen, .finger = 0});
}

glm::vec2 ProjectToScreen(engine::World&, const glm::vec3& position) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) throw RequestError("there is no active main camera");
    const glm::vec3 screen = camera->WorldToScreenPoint(position);
    if (screen.z <= 0.0f) throw RequestError("the point is behind the main camera");
    return {screen.x, screen.y};
}

}  // namespace app
