#pragma once

#include <cstdint>
#include <functional>

namespace engine {
class Transform;
}

namespace game {

class GameManager;

// What the stage lifecycle asks of the board, the lane, the camp and the
// publisher's services, in one place: each call names the moment of the
// lifecycle, not the manager that serves it.
namespace lifecycle {

// Laying out: the board floor for `rows`, the board from the saved board, the lane.
void LayOutStage(GameManager& flow, int rows);
// Merge phase.
bool IsMerging();
// Whether any unit stands on the board to run, and whether a box waits there.
bool HasArmy();
bool BoardHasBox();
void SpawnRewardedCell();
int StageGoalCount();
bool IsBossStage();
// Run and its end.
void StartRun();
// The running unit furthest along the lane, or nothing.
engine::Transform* LeadUnit();
// Ends the board of a phase: merges still bumping are cancelled, every unit
// returned, the cells emptied.
void ClearBoardAndRun();
void ResetLane();
void RefillBoard();
void ClearLane();
// Camp and wood.
void EnterLobby();
void SaveCamp();
void SaveWood();
// The board, for the screen's buttons and rewards.
void BuyUnit();
bool IsBoardFull();
void PlaceBox(bool purple);
void PlaceUnit(int level);
// Services.
void ReportStageTried(int stageNumber);
void ReportStageCleared(int stageNumber);
void AskForReview();
// The "RV" report of a watched video at a placement ("Roulette", "NewLevel", "StarterRV").
void ReportRewardedView(const char* placement);
// `reward` runs (on the main thread) only when the video pays out.
void ShowRewarded(std::function<void()> reward);
// A rewarded video is loaded and would show now; asked quietly, as often as a
// button's look needs.
bool IsRewardedReady();
// True when an interstitial is ready, its interval has passed and it showed.
bool ShowInterstitialIfDue();
// `handler` runs on the main thread whenever an interstitial closes or fails
// to show, until its subscription is stopped; 0 is no subscription.
using Subscription = std::uint64_t;
Subscription OnInterstitialClosed(std::function<void()> handler);
void StopHearingInterstitials(Subscription subscription);

}  // namespace lifecycle
}  // namespace game
