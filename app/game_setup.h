#pragma once

#include <functional>

#include "app/game_app.h"

namespace sandbox {
class SandboxServices;
}

namespace app {

// The game as the executable runs it: its assets, the "Game" scene and the
// state fields the game owns. `servicesStarted` hears of the sandbox
// services once they run (a replay watches the ad network).
GameSetup MergelaneSetup(std::function<void(sandbox::SandboxServices&)> servicesStarted = {});

// A few meshes, a sprite, 3D text and a button that reacts: what the
// renderer and the automation protocol can be looked at with, apart from the game.
GameSetup DemoSetup();

}  // namespace app
