#pragma once

#include <glm/glm.hpp>

#include "engine/input/input.h"

namespace app {

// Hands a pointer event to the engine's input, delivered at the next frame.
void DeliverPointer(engine::World& world, engine::PointerEvent::Action action, glm::vec2 screen);

// Screen point of a world position through the main camera; throws
// RequestError when there is no camera or the point is behind it.
glm::vec2 ProjectToScreen(const glm::vec3& position);

}  // namespace app
