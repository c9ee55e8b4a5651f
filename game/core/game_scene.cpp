/*
 * Marks the scene as the game scene, puts up its screen and then starts the game flow.
 */
#include "game/core/game_scene.h"

#include "game/core/managers.h"
#include "game/core/ui_manager.h"
#include "game/core/ui_scene.h"

namespace game {

void GameScene::Init() {
    SetSceneType(Define::Scene::Game);
    Managers::UI().ShowSceneUI<UI_Scene>("UI_GameScene");
    Managers::GameInit();
}

}  // namespace game
