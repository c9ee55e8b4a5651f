/*
 * Sets the game up and lets outside code look into it. RegisterAssets has to run first, because
 * LoadGameScene instantiates a template by name and builds the flow, the board and the screen on
 * top of what was registered. Once the scene is up, GameStateFields and CellCentre read live
 * values through the Managers accessors. Both give nothing, rather than a default, while the hub
 * or the manager they need does not exist.
 */
#include "game/game.h"

#include <array>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/render/render_assets.h"
#include "engine/scene/world.h"
#include "game/board/board_scene.h"
#include "game/board/board_templates.h"
#include "game/board/grid_manager.h"
#include "game/board/unit_manager.h"
#include "game/core/define.h"
#include "game/core/managers.h"
#include "game/core/resources.h"
#include "game/core/scenes.h"
#include "game/core/sound.h"
#include "game/core/ui.h"
#include "game/data/data_manager.h"
#include "game/data/temp_item_manager.h"
#include "game/data/pref_keys.h"
#include "game/data/stored_value.h"
#include "game/flow/game_manager.h"
#include "game/flow/flow_templates.h"
#include "game/ui/new_level_set.h"
#include "game/ui/ui_game_scene.h"
#include "game/units/unit_templates.h"
#include "game/run/camp_manager.h"
#include "game/run/run_templates.h"
#include "game/units/unit_controller.h"
#include "game/run/wood_manager.h"
#include "services/review/review.h"

namespace game {

void RegisterAssets() {
    RegisterSoundLoader();
    engine::EnsureRenderAssetLoaders();
    RegisterCoreTemplates();
    RegisterUnitTemplates();
    RegisterBoardTemplates();
    RegisterFlowTemplates();
    // LoadGameScene instantiates this template by name, so it must be registered before the scene
    // loads.
    RegisterNewLevelSetTemplate();
    RegisterScreenTemplates();
    RegisterRunTemplates();
}

// The scene is loaded before anything is built in it. The flow and board come next, then the level
// set and the review manager, with the screen at the end.
void LoadGameScene(engine::World& world) {
    world.LoadScene(std::string(Define::Name(Define::Scene::Game)));
    BuildFlowScene(world);
    BuildBoardScene();
    Managers::Resource().Instantiate(std::string(NewLevelSet::TemplateName), nullptr);
    // lifecycle::AskForReview reaches the review manager through a static instance pointer and
    // does nothing while that is null.
    world.CreateObject("CustomReviewManager").AddComponent<Ostrevan::CustomReviewManager>();
    // Added last, so the flow, board and level set objects have already been made when the
    // screen's component is created.
    world.CreateObject("GameScene").AddComponent<GameScene>();
}

namespace {

// A field read from one manager: nothing before the hub or that manager
// exists. Reading an accessor makes the hub, so it is asked first.
template <class Accessor, class Read>
StateField From(Accessor manager, Read read) {
    // Captures the accessor and the reader, not the manager itself. The manager is looked up on
    // each read, so a field stays usable when its manager is created after the field was.
    return [manager, read]() -> std::optional<nlohmann::json> {
        if (!Managers::Exists()) return std::nullopt;
        // decltype(auto) keeps a reference as a reference, so a manager returned that way is read
        // in place and not copied.
        decltype(auto) owner = manager();
        // Some accessors return a pointer and others a reference. The branch is chosen at compile
        // time, so the null test is built only for pointers.
        if constexpr (std::is_pointer_v<std::remove_cvref_t<decltype(owner)>>) {
            if (owner == nullptr) return std::nullopt;
            return nlohmann::json(read(*owner));
        } else {
            return nlohmann::json(read(owner));
        }
    };
}

// The screen's own popups first: every UI_Popup draws above the screen.
std::vector<std::string> PopupNames(UIManager& ui) {
    std::vector<std::string> names;
    if (const GameManager* flow = Managers::Game()) {
        // The cast gives null when no screen is registered or it is of another type, and the list
        // then starts empty. This assignment replaces the whole list, so it has to come before the
        // loop that appends.
        if (const auto* screen = dynamic_cast<const UI_GameScene*>(flow->GameScene())) names = screen->OpenPanels();
    }
    for (const UI_Popup* popup : ui.Popups()) names.push_back(popup->GetGameObject().Name());
    return names;
}

}  // namespace

// One line per field; the part of the game that owns a field adds it here.
StateFields GameStateFields() {
    // Building the map reads no manager; a value is fetched only when its entry is called.
    // "Tutorial" comes from the stored preference and uses the data manager only as a sign that
    // the game is up.
    return {
        {"Coin", From(&Managers::Data, [](const DataManager& data) { return data.GetCoin(); })},
        {"HighLevel", From(&Managers::Data, [](const DataManager& data) { return data.GetHighLevel(); })},
        {"BossLevel", From(&Managers::Data, [](const DataManager& data) { return data.BossLevel; })},
        {"UnitData", From(&Managers::Data, [](const DataManager& data) { return data.UnitData; })},
        {"Reserve", From(&Managers::TempItem, [](const TempItemManager& reserve) { return reserve.Tokens(); })},
        {"Running", From(&Managers::UnitCon, [](const UnitController& run) { return run.Count(); })},
        {"Wood", From(&Managers::Wood, [](const WoodManager& bank) { return bank.GetWoodCount(); })},
        {"CampLevel", From(&Managers::Camp, [](const CampManager& camp) { return camp.CampLevel(); })},
        {"CampNeed", From(&Managers::Camp, [](const CampManager& camp) { return camp.BackCount(); })},
        {"CampShown", From(&Managers::Camp, [](const CampManager& camp) { return camp.ViewCount(); })},
        {"Goal", From(&Managers::Game, [](const GameManager& flow) {
             // Becomes a two-element JSON array, reached count first: 2 of 5 reads as [2,5].
             return std::array<int, 2>{flow.CurrentGoalCount(), flow.TargetGoalCount()};
         })},
        {"IsMerge", From(&Managers::UnitMan, [](const UnitManager& roster) { return roster.IsMerge(); })},
        {"Tutorial", From(&Managers::Data, [](const DataManager&) { return ReadStoredInt(PrefKeys::TutorialDone, 0); })},
        {"Level", From(&Managers::Game, [](const GameManager& flow) { return flow.Level; })},
        {"SpawnLevel", From(&Managers::Game, [](const GameManager& flow) { return flow.SpawnLevel; })},
        {"SpawnCount", From(&Managers::Game, [](const GameManager& flow) { return flow.SpawnCount; })},
        {"IsLobby", From(&Managers::Game, [](const GameManager& flow) { return flow.IsLobby(); })},
        {"IsPlaying", From(&Managers::Game, [](const GameManager& flow) { return flow.IsPlaying(); })},
        {"IsOnHaptic", From(&Managers::Game, [](const GameManager& flow) { return flow.IsOnHaptic; })},
        {"IsOnAudio", From(&Managers::Game, [](const GameManager& flow) { return flow.IsOnAudio; })},
        {"Popups", From(&Managers::UI, PopupNames)},
    };
}

std::optional<glm::vec3> CellCentre(int index) {
    // Asked before Managers::Grid(), since using an accessor would itself create the hub.
    if (!Managers::Exists()) return std::nullopt;
    const GridManager* grid = Managers::Grid();
    // The index is not range-checked here; a null from Cell is what marks a cell the board does
    // not have.
    if (grid == nullptr || grid->Cell(index) == nullptr) return std::nullopt;
    return grid->Cell(index)->GetTransform().Position();
}

}  // namespace game
