/*
 * Fills the callback tables that RunGame works from, one for the game and one for the renderer's
 * demo. In the game's table one ServiceSession is shared by the four hooks that register, prepare,
 * start and end it, and it lives until the last copy of them is gone.
 */
#include "app/game_setup.h"

#include <memory>

#include "app/automation.h"
#include "app/demo_scene.h"
#include "app/service_session.h"
#include "game/game.h"

namespace app {

GameSetup MergelaneSetup(std::function<void(sandbox::SandboxServices&)> servicesStarted) {
    auto services = std::make_shared<ServiceSession>();
    return {
        .buildScene =
            [](engine::World& world) {
                game::RegisterAssets();
                game::LoadGameScene(world);
            },
        .extendAutomation =
            [services](Automation& automation) {
                for (auto& [name, field] : game::GameStateFields()) automation.AddStateField(name, std::move(field));
                automation.SetCellLocator(game::CellCentre);
                services->RegisterCommands(automation);
            },
        .prepareServices = [services](const std::filesystem::path& dataDir,
                                      bool headless) { services->Prepare(dataDir, headless); },
        .startServices =
            [services, servicesStarted](engine::World& world, const std::filesystem::path& dataDir, bool headless) {
                services->Start(world, dataDir, headless);
                // Tested after Start, so the caller's hook gets a reference only once Sandbox()
                // answers with something.
                if (servicesStarted && services->Sandbox()) servicesStarted(*services->Sandbox());
            },
        .endServices = [services] { services->End(); },
    };
}

GameSetup DemoSetup() {
    // The remaining hooks stay empty, and calling an empty std::function throws.
    return {.buildScene = BuildDemoScene, .extendAutomation = [](Automation&) {}};
}

}  // namespace app
