#pragma once

namespace engine {
class World;
}

namespace app {

// A small scene that shows what the renderer draws (meshes, a sprite, 3D
// text) and a button that answers a click, until the game scene replaces it.
void BuildDemoScene(engine::World& world);

}  // namespace app
