/*
 * Polls the key each frame and passes a press on to the UI manager.
 */
#include "game/core/back_key.h"

#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "game/core/managers.h"
#include "game/core/ui.h"

namespace game {

void BackKey::Update() {
    if (GetWorld().System<engine::Input>().KeyPressed(kKey)) Managers::UI().PressBack();
}

}  // namespace game
