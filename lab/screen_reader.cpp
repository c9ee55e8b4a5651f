/*
 * Turns the live scene and the game's managers into an Observation, and turns board cells and the
 * sell bin into screen points for touches. Read walks the scene once for buttons and boxes, then
 * adds the managers' figures, then the ad on show. The boxes can be placed only after the grid has
 * filled in its units, which is why they are gathered first and used later. The reader keeps no
 * state between calls, so a point holds just for the frame it was asked in.
 */
#include "lab/screen_reader.h"

#include "app/request.h"
#include "app/scene_probe.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/board/grid_manager.h"
#include "game/board/input_manager.h"
#include "game/board/merge_grid.h"
#include "game/board/open_item.h"
#include "game/board/unit_manager.h"
#include "game/board/waste_basket.h"
#include "game/core/managers.h"
#include "game/data/data_manager.h"
#include "game/flow/game_manager.h"
#include "game/run/wood_manager.h"
#include "game/units/unit.h"
#include "game/game.h"
#include "lab/sim_game.h"
#include "sandbox/ads/sandbox_ad_network.h"
#include "sandbox/ads/test_ad_screen.h"

namespace lab {
namespace {

// A position that cannot be projected is an ordinary answer here, so the exception becomes an
// empty result that callers test for.
std::optional<glm::vec2> Project(const glm::vec3& position) {
    try {
        return app::ProjectToScreen(position);
    } catch (const app::RequestError&) {
        return std::nullopt;
    }
}

}  // namespace

Observation ScreenReader::Read() const {
    Observation seen;
    engine::World& world = _game.World();
    // One walk of the scene finds both the buttons and the boxes shown.
    std::vector<const game::OpenItem*> boxes;
    world.ForEachObject(
        [&](engine::GameObject& object) {
            // Boxes are gathered before the button tests, because those return early for an object
            // that has no usable button.
            if (const auto* box = object.GetComponent<game::OpenItem>()) boxes.push_back(box);
            const auto* button = object.GetComponent<engine::Button>();
            if (button == nullptr || !button->Interactable() || !object.ActiveInHierarchy()) return;
            const auto* rect = object.GetComponent<engine::RectTransform>();
            if (rect == nullptr) return;
            rect->ForceUpdate();
            // A touch is aimed at the middle of the bounds: x 100 with width 50 gives 125.
            const engine::ScreenRect bounds = rect->ScreenBounds();
            // Pooled screens keep hidden copies: the first shown one counts.
            seen.buttons.emplace(object.Name(), glm::vec2{bounds.x + bounds.w * 0.5f, bounds.y + bounds.h * 0.5f});
        },
        false);

    // Without managers the fields filled in this block keep their defaults, so a screen outside
    // the game can still be read for buttons and ads.
    if (game::Managers::Exists()) {
        const game::GameManager* flow = game::Managers::Game();
        if (flow != nullptr) {
            seen.level = flow->Level;
            seen.playing = flow->IsPlaying();
            seen.lobby = flow->IsLobby();
            seen.sellBin = flow->Level >= game::InputManager::kFirstSellLevel;
        }
        const auto& data = game::Managers::Data();
        seen.coins = data.GetCoin();
        if (const game::GridManager* grid = game::Managers::Grid()) {
            // `cell` indexes both the grid and the saved array, so the smaller of the two sizes
            // bounds them both. `saved` and `board` thus have equal length and can be compared
            // cell by cell.
            const int cells = std::min(grid->CellCount(), game::DataManager::kCells);
            seen.saved.assign(data.UnitData.begin(), data.UnitData.begin() + cells);
            seen.board.assign(static_cast<std::size_t>(cells), Observation::kEmpty);
            for (int cell = 0; cell < cells; ++cell) {
                const game::MergeGrid* shown = grid->Cell(cell);
                if (shown == nullptr) continue;
                if (const game::Unit* unit = shown->GetUnit()) seen.board[cell] = unit->Level;
                if (shown->GetRVItem() != nullptr) seen.rewardedCells.push_back(cell);
            }
            // Boxes are the shown box objects (asking a cell for its box takes it).
            for (const game::OpenItem* box : boxes) {
                const int cell = box->GridIndex;
                // A unit already found in the cell wins over a box, and so does an earlier box,
                // since it has filled the entry. The range test must come first, as the index is
                // used to read `board`.
                if (cell < 0 || cell >= cells || seen.board[cell] != Observation::kEmpty) continue;
                const int saved = seen.saved[cell];
                // The kind of box is taken from the save: a cell saved as purple keeps that value,
                // and any other saved value reads as a normal box.
                seen.board[cell] = saved == Observation::kPurpleBox ? saved : Observation::kNormalBox;
            }
        }
        if (const game::UnitManager* roster = game::Managers::UnitMan()) seen.merging = roster->IsMerge();
        if (const game::WoodManager* bank = game::Managers::Wood()) {
            seen.wood = bank->GetWoodCount();
            const game::WoodButton* button = bank->Button();
            if (button != nullptr && button->GetGameObject().ActiveInHierarchy()) {
                seen.woodButton = Project(button->GetTransform().Position());
            }
        }
    }

    if (sandbox::SandboxAdNetwork* ads = _game.Ads()) {
        if (const auto format = ads->Showing()) {
            seen.ad = *format == Ostrevan::AdFormat::Rewarded ? Observation::Ad::Rewarded
                                                              : Observation::Ad::Interstitial;
            // One panel with its reward earned is enough, so the flag gathers over all the panels
            // found.
            for (const auto* panel : world.FindObjectsOfType<sandbox::TestAdPanel>()) {
                seen.adRewardEarned = seen.adRewardEarned || panel->RewardEarned();
            }
        }
    }
    return seen;
}

// The cell's centre is a point in the world, so it still has to go through the camera; either step
// may find nothing.
std::optional<glm::vec2> ScreenReader::CellPoint(int cell) const {
    const auto centre = game::CellCentre(cell);
    if (!centre) return std::nullopt;
    return Project(*centre);
}

// A basket that is not active in the scene gives nothing, so a caller that needs the bin must ask
// once it has come out, not before.
std::optional<glm::vec2> ScreenReader::SellBinPoint() const {
    const game::InputManager* input = game::Managers::Exists() ? game::Managers::Input() : nullptr;
    if (input == nullptr || input->Basket() == nullptr) return std::nullopt;
    if (!input->Basket()->GetGameObject().ActiveInHierarchy()) return std::nullopt;
    return Project(input->Basket()->GetTransform().Position());
}

}  // namespace lab
