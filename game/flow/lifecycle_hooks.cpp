/*
 * Turns the steps of a stage's life into calls on the managers and services that carry them out.
 * Nothing is kept here: a manager is looked up afresh on each call and tested for null, so a step
 * whose manager is absent is skipped and a question gets a fixed fallback answer. The flow lays
 * out a stage, starts its run, then clears the board and either resets or clears the lane. Ads,
 * analytics and review calls pass straight through to the services, and the interstitial handler
 * is held by the ads manager's event.
 */
#include "game/flow/lifecycle_hooks.h"

#include <string>
#include <utility>

#include "engine/render/sprite_renderer.h"
#include "game/board/grid_manager.h"
#include "game/board/grid_zone.h"
#include "game/board/input_manager.h"
#include "game/board/unit_manager.h"
#include "game/core/managers.h"
#include "game/core/resources.h"
#include "game/data/data_manager.h"
#include "game/flow/game_manager.h"
#include "game/run/camp_manager.h"
#include "game/run/stage_manager.h"
#include "game/units/unit_controller.h"
#include "game/run/wood_manager.h"
#include "services/ads/ads_manager.h"
#include "services/ads/rewarded.h"
#include "services/analytics/event_tracker.h"
#include "services/review/review.h"

namespace game::lifecycle {
namespace {

// Shared by the tried and cleared reports, so both carry the same stage name.
constexpr const char* kStageName = "Stage";

}  // namespace

// The grid is started with its row count before the roster spawns onto it, so these calls must
// keep their order.
void LayOutStage(GameManager& flow, int rows) {
    if (GridZone* zone = flow.GetGridZone()) {
        if (engine::SpriteRenderer* plate = zone->MySpriteRnderer()) {
            // The sprite is named by cell count, not by rows: if BoardWidth were 5, 4 rows would
            // ask for "Grid20". A new row count therefore needs a sprite of the matching name.
            plate->SetSprite(Managers::Resource().Load<engine::Sprite>(
                "Grid" + std::to_string(rows * GridManager::BoardWidth)));
            // A plate left without a sprite is hidden; a later layout that finds one turns it back
            // on.
            plate->SetEnabled(plate->GetSprite() != nullptr);
        }
        zone->SetBlackFloor(rows);
    }
    if (GridManager* grid = Managers::Grid()) grid->StartStage(rows);
    if (UnitManager* roster = Managers::UnitMan()) roster->SpawnUnitandItems();
    if (StageManager* stage = Managers::Stage()) stage->SpawnStage();
}

bool IsMerging() {
    const UnitManager* roster = Managers::UnitMan();
    return roster != nullptr && roster->IsMerge();
}

bool HasArmy() {
    const UnitController* controller = Managers::UnitCon();
    return controller != nullptr && !controller->Units().empty();
}

bool BoardHasBox() {
    const GridManager* grid = Managers::Grid();
    if (grid == nullptr) return false;
    for (int i = 0; i < grid->CellCount(); ++i) {
        MergeGrid* cell = grid->Cell(i);
        // A cell can be null, so it is tested before its item is asked for. The first item found
        // ends the search, whatever its type.
        if (cell != nullptr && cell->GetItem() != nullptr) return true;
    }
    return false;
}

void SpawnRewardedCell() {
    if (GridManager* grid = Managers::Grid()) grid->SpawnRVItem();
}

int StageGoalCount() {
    const StageManager* stage = Managers::Stage();
    // 0 means either a stage with no goal boxes or no stage manager, and callers cannot tell the
    // two apart.
    return stage != nullptr ? stage->GetGoalBoxCount() : 0;
}

bool IsBossStage() {
    const StageManager* stage = Managers::Stage();
    return stage != nullptr && stage->IsBossStage();
}

void StartRun() {
    if (UnitController* controller = Managers::UnitCon()) controller->StartMove();
    if (GridManager* grid = Managers::Grid()) grid->AllOffLevelText();
}

engine::Transform* LeadUnit() {
    const UnitController* controller = Managers::UnitCon();
    return controller != nullptr ? controller->GetLeadUnit() : nullptr;
}

void ClearBoardAndRun() {
    // Merges are cancelled first so that none is still pending when the units and cells it works
    // on are cleared.
    if (UnitManager* roster = Managers::UnitMan()) roster->CancelMerges();
    if (UnitController* controller = Managers::UnitCon()) controller->Clear();
    if (InputManager* input = Managers::Input()) input->Clear();
    if (GridManager* grid = Managers::Grid()) grid->Clear();
}

void ResetLane() {
    if (StageManager* stage = Managers::Stage()) stage->ResetStage();
}

void RefillBoard() {
    // Repeats only the spawning step of LayOutStage; the floor, the grid's rows and the lane are
    // not set up again.
    if (UnitManager* roster = Managers::UnitMan()) roster->SpawnUnitandItems();
}

void ClearLane() {
    if (StageManager* stage = Managers::Stage()) stage->ClearStage();
}

void EnterLobby() {
    if (WoodManager* bank = Managers::Wood()) {
        bank->UseWood(0);
        bank->StartFeelMarkTween();
    }
}

void SaveCamp() {
    if (CampManager* camp = Managers::Camp()) camp->SaveData();
}

void SaveWood() {
    if (WoodManager* bank = Managers::Wood()) bank->SaveData();
}

void BuyUnit() {
    if (UnitManager* roster = Managers::UnitMan()) roster->RandomSpawnUnit(-1);
}

bool IsBoardFull() {
    const GridManager* grid = Managers::Grid();
    // With no grid the board counts as full, so a caller that asks first will not try to place
    // anything.
    return grid == nullptr || grid->IsFull();
}

void PlaceBox(bool purple) {
    if (UnitManager* roster = Managers::UnitMan()) {
        roster->RandomSpawnItem(purple ? Define::ItemType::Purple : Define::ItemType::Normal);
    }
}

void PlaceUnit(int level) {
    if (UnitManager* roster = Managers::UnitMan()) roster->RandomSpawnUnit(level);
}

void ReportStageTried(int stageNumber) { Ostrevan::EventTracker::TryStage(stageNumber, kStageName); }

void ReportStageCleared(int stageNumber) { Ostrevan::EventTracker::ClearStage(stageNumber, kStageName); }

void AskForReview() {
    if (Ostrevan::CustomReviewManager* review = Ostrevan::CustomReviewManager::instance) review->StoreReview();
}

void ReportRewardedView(const char* placement) { DataManager::SendRVEvent(placement); }

void ShowRewarded(std::function<void()> reward) { Ostrevan::AdsManager::ShowRewarded(std::move(reward)); }

bool IsRewardedReady() {
    // Not AdsManager::IsRewardedReady, which logs each time the format is missing.
    Ostrevan::Rewarded* rewarded = Ostrevan::AdsManager::GetRewarded();
    return rewarded != nullptr && rewarded->IsReady();
}

bool ShowInterstitialIfDue() {
    // The interval is asked first, and while it has not passed no interstitial is attempted.
    return Ostrevan::AdsManager::IsOnInterval() && Ostrevan::AdsManager::ShowInterstitial();
}

Subscription OnInterstitialClosed(std::function<void()> handler) {
    // The returned number is what StopHearingInterstitials needs to remove the handler. A handler
    // that captures an object must be removed before that object goes away.
    return Ostrevan::AdsManager::OnAfterInterstitial().Add(std::move(handler));
}

void StopHearingInterstitials(Subscription subscription) {
    Ostrevan::AdsManager::OnAfterInterstitial().Remove(subscription);
}

}  // namespace game::lifecycle
