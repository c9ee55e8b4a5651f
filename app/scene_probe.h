#pragma once

#include <optional>

#include <glm/glm.hpp>

namespace engine {
class World;
}

namespace app {

enum class PointerAction { Down, Move, Up };

// Hands a pointer event to the engine's input, delivered at the next frame.
void DeliverPointer(engine::World& world, PointerAction action, glm::vec2 screen);

// Screen point of a world position through the main camera; throws
// RequestError when there is no camera or the point is behind it.
glm::vec2 ProjectToScreen(engine::World& world, const glm::vec3& position);

}  // namespace app
