#pragma once

#include <filesystem>
#include <functional>

#include "app/options.h"

namespace engine {
class World;
}

namespace app {

class Automation;

// What the layers above the engine plug into the executable; main() fills
// it, so the engine-level runner never names game code.
struct GameSetup {
    // Makes the first scene.
    std::function<void(engine::World&)> buildScene;
    // Adds `state` fields, the board's cells and the requests of later layers.
    std::function<void(Automation&)> extendAutomation;
    // Before the world and its first scene: the outside services are made
    // and the start-up fixes run with the platform's runtime.
    std::function<void(const std::filesystem::path& dataDir, bool headless)> prepareServices;
    // Once the first scene is built: the outside services and the service
    // layer, with the data directory; ended after the world is gone.
    std::function<void(engine::World&, const std::filesystem::path& dataDir, bool headless)> startServices;
    std::function<void()> endServices;
    // Before each step of a plain run (neither automation nor a screenshot),
    // between frames: a replay plays there what came between two steps.
    std::function<void(engine::World&)> beforeStep;
};

// Runs the game as the options ask (window, headless, automation,
// screenshot) and answers the process exit status.
int RunGame(const Options& options, const GameSetup& setup);

}  // namespace app
