#include "game/game.h"

#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/world.h"
#include "game/core/define.h"
#include "game/core/managers.h"
#include "game/core/scenes.h"
#include "game/core/sound.h"
#include "game/core/ui.h"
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

namespace {

// A field read from one manager: nothing before the hub or that manager
// exists. Reading an accessor makes the hub, so it is asked first.
template <class Accessor, class Read>
StateField From(Accessor manager, Read read) {
    return [manager, read]() -> std::optional<nlohmann::json> {
        if (!Managers::Exists()) return std::nullopt;
        decltype(auto) owner = manager();
        if constexpr (std::is_pointer_v<std::remove_cvref_t<decltype(owner)>>) {
            if (owner == nullptr) return std::nullopt;
            return nlohmann::json(read(*owner));
        } else {
            return nlohmann::json(read(owner));
        }
    };
}

std::vector<std::string> PopupNames(UIManager& ui) {
    std::vector<std::string> names;
    for (const UI_Popup* popup : ui.Popups()) names.push_back(popup->GetGameObject().Name());
    return names;
}

}  // namespace

// One line per field; the part of the game that owns a field adds it here.
StateFields GameStateFields() {
    return {
        {"Coin", From(&Managers::Data, [](const DataManager& data) { return data.GetCoin(); })},
        {"HighLevel", From(&Managers::Data, [](const DataManager& data) { return data.GetHighLevel(); })},
        {"BossLevel", From(&Managers::Data, [](const DataManager& data) { return data.BossLevel; })},
        {"UnitData", From(&Managers::Data, [](const DataManager& data) { return data.UnitData; })},
        {"Reserve", From(&Managers::TempItem, [](const TempItemManager& reserve) { return reserve.Tokens(); })},
        {"IsOnHaptic", From(&Managers::Game, [](const GameManager& flow) { return flow.IsOnHaptic; })},
        {"IsOnAudio", From(&Managers::Game, [](const GameManager& flow) { return flow.IsOnAudio; })},
        {"Popups", From(&Managers::UI, PopupNames)},
    };
}

}  // namespace game
