#pragma once

#include <glm/glm.hpp>

namespace engine {
class World;
}

namespace app {

// A small scene that shows what the renderer draws (meshes, a sprite, 3D
// text) and a button that answers a click, until the game scene replaces it.
void BuildDemoScene(engine::World& world);

// The demo's button, by object name, and its colour before and after a click.
inline constexpr const char* kDemoButtonName = "DemoButton";
inline constexpr glm::vec4 kDemoButtonColor{0.15f, 0.55f, 0.95f, 1.0f};
inline constexpr glm::vec4 kDemoButtonClickedColor{0.95f, 0.35f, 0.55f, 1.0f};

}  // namespace app
