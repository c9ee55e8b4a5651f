/*
 * Passes pulses on to the engine while the game manager's haptic switch is on.
 */
#include "game/core/haptic.h"

#include "engine/haptics/haptics.h"
#include "game/core/managers.h"
#include "game/flow/game_manager.h"

namespace game {
namespace {

bool IsOnHaptic() {
    GameManager* flow = Managers::Game();
    // Until the game manager is attached, pulses are dropped.
    return flow != nullptr && flow->IsOnHaptic;
}

}  // namespace

void Haptic::Light() {
    if (IsOnHaptic()) engine::Haptics::Light();
}

void Haptic::Medium() {
    if (IsOnHaptic()) engine::Haptics::Medium();
}

}  // namespace game
