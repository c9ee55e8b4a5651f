#include "app/game_setup.h"

#include "app/automation.h"
#include "app/demo_scene.h"
#include "game/game.h"

namespace app {

GameSetup MergelaneSetup() {
    return {
        .buildScene =
            [](engine::World& world) {
                game::RegisterAssets();
                game::LoadGameScene(world);
            },
        .extendAutomation =
            [](Automation& automation) {
                for (auto& [name, field] : game::GameStateFields()) automation.AddStateField(name, std::move(field));
                automation.SetCellLocator(game::CellCentre);
            },
    };
}

GameSetup DemoSetup() {
    return {.buildScene = BuildDemoScene, .extendAutomation = [](Automation&) {}};
}

}  // namespace app
