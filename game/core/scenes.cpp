/*
 * Brings a scene up when it awakes: its own Init, then registration as the current scene, then an
 * event system. An existing event system is switched back on; otherwise one is made from the
 * template that RegisterCoreTemplates adds, so that call must come before a scene needs it.
 */
#include "game/core/scenes.h"

#include "engine/resource/resources.h"
#include "engine/scene/world.h"
#include "engine/ui/event_system.h"
#include "game/core/managers.h"
#include "game/core/resources.h"
#include "game/core/ui.h"

namespace game {

void BaseScene::Awake() {
    Init();
    // While Init runs, CurrentScene does not yet give this scene unless Init sets it.
    Managers::Scene().SetCurrentScene(this);
    EnsureEventSystem();
}

void BaseScene::EnsureEventSystem() {
    engine::World& world = engine::World::Current();
    if (auto* existing = world.FindObjectOfType<EventSystemObject>(true)) {
        existing->GetGameObject().SetActive(true);
        existing->SetEnabled(true);
        return;
    }
    Managers::Resource().Instantiate("EventSystem", nullptr);
}

void GameScene::Init() {
    SetSceneType(Define::Scene::Game);
    Managers::UI().ShowSceneUI<UI_Scene>("UI_GameScene");
    Managers::GameInit();
}

void EventSystemObject::Awake() { GetWorld().System<engine::EventSystem>(); }

void RegisterCoreTemplates() {
    engine::Resources::RegisterTemplate({
        .name = "EventSystem",
        .poolable = false,
        .build = [](engine::GameObject& root) { root.AddComponent<EventSystemObject>(); },
    });
}

}  // namespace game
