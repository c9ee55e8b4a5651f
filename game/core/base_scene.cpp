#include "game/core/base_scene.h"

#include "game/core/managers.h"
#include "game/core/scene_manager_ex.h"

namespace game {

void BaseScene::Awake() {
    Init();
    Managers::Scene().SetCurrentScene(this);
}

}  // namespace game
