/*
 * Runs a scene's start-up in a fixed order: the scene's own Init, then its registration as
 * current, then the check for an event system. Init therefore runs before the scene manager knows
 * this scene.
 */
#include "game/core/base_scene.h"

#include "engine/scene/world.h"
#include "game/core/event_system_object.h"
#include "game/core/managers.h"
#include "game/core/resource_manager.h"
#include "game/core/scene_manager_ex.h"

namespace game {

void BaseScene::Awake() {
    Init();
    Managers::Scene().SetCurrentScene(this);
    EnsureEventSystem();
}

void BaseScene::EnsureEventSystem() {
    engine::World& world = engine::World::Current();
    // The search includes inactive objects, so a switched-off event system is revived instead of
    // gaining a twin.
    if (auto* existing = world.FindObjectOfType<EventSystemObject>(true)) {
        existing->GetGameObject().SetActive(true);
        existing->SetEnabled(true);
        return;
    }
    Managers::Resource().Instantiate("EventSystem", nullptr);
}

}  // namespace game
