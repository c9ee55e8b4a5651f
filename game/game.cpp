#include "game/game.h"

#include "engine/scene/world.h"
#include "game/core/core_templates.h"
#include "game/core/define.h"
#include "game/core/game_scene.h"
#include "game/core/managers.h"
#include "game/core/ui_manager.h"
#include "game/core/sound_assets.h"
#include "game/data/data_manager.h"
#include "game/data/temp_item_manager.h"
#include "game/flow/game_manager.h"

namespace game {

void RegisterAssets() {
    RegisterSoundLoader();
    RegisterCoreTemplates();
}

void LoadGameScene(engine::World& world) {
    world.LoadScene(std::string(Define::Name(Define::Scene::Game)));
    world.CreateObject("GameScene").AddComponent<GameScene>();
}

void AddGameState(nlohmann::json& state) {
    if (!Managers::Exists()) return;
    const DataManager& data = Managers::Data();
    state["Coin"] = data.GetCoin();
    state["HighLevel"] = data.GetHighLevel();
    state["BossLevel"] = data.BossLevel;
    state["UnitData"] = data.UnitData;
    if (const TempItemManager* reserve = Managers::TempItem()) state["Reserve"] = reserve->Tokens();
    if (const GameManager* flow = Managers::Game()) {
        state["IsOnHaptic"] = flow->IsOnHaptic;
        state["IsOnAudio"] = flow->IsOnAudio;
    }
    nlohmann::json popups = nlohmann::json::array();
    for (const UI_Popup* popup : Managers::UI().Popups()) popups.push_back(popup->GetGameObject().Name());
    state["Popups"] = std::move(popups);
}

}  // namespace game
