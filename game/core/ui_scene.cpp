/*
 * Gives a screen its canvas at order 0, below the popups.
 */
#include "game/core/ui_scene.h"

#include "game/core/managers.h"
#include "game/core/ui_manager.h"

namespace game {

void UI_Scene::Init() { Managers::UI().SetCanvas(GetGameObject(), false); }

}  // namespace game
