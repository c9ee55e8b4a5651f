/*
 * Plays short runs in a world built anew for each test and checks what charges, chests, boxes,
 * wood and the end of a run do to coins, wood, board and stored level. A typical test builds a
 * lane with BuildStage, places a unit just short of its target with Runner, calls StartGame and
 * steps the world until contact. Progress is then read twice, from the live managers and from the
 * preference store, because the two part ways when a kill drops what was not flushed. The run-end
 * tests also fill a board slot and call LayOutBoard before starting, so that a real army runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/pref_keys.h"
#include "game/data/temp_item_manager.h"
#include "game/units/coin.h"
#include "game/run/hazards.h"
#include "game/units/particle_manager.h"
#include "game/run/pickups.h"
#include "game/run/wood_manager.h"
#include "run_fixture.h"

namespace game {
namespace {

using testing_support::RunTest;

class PickupTest : public RunTest {
protected:
    // Wood as token 2, with enough of the lane after it to outlast its flight.
    static constexpr const char* kLongLane = "1 1 W 1 1 1 1 1 1 1 1 1 1 1 1";

    // Every slot starts empty, so units come only from Runner or from a slot a test fills itself.
    // Such a slot must be set before LayOutBoard, which spawns the board's units.
    PickupTest() { Managers::Data().UnitData.fill(DataManager::kEmpty); }
};

TEST_F(PickupTest, CoinRewardsShrinkAboveFiveAndShowWhatTheyPay) {
    // Amounts up to 5 are paid in full. Above that the pairs fit 5 + (n - 5) / 4 in whole numbers:
    // 9 gives 5 + 1 = 6, 50 gives 5 + 11 = 16 and 400 gives 5 + 98 = 103.
    const std::vector<std::pair<int, int>> amounts = {{0, 0}, {1, 1}, {5, 5}, {6, 5}, {9, 6},
                                                      {10, 6}, {50, 16}, {400, 103}};
    for (const auto& [coin, paid] : amounts) EXPECT_EQ(Coin::PaidAmount(coin), paid) << coin;

    const int before = Managers::Data().GetCoin();
    // The coins are credited at once, before any step, and the popup shows the reduced 6 rather
    // than the 10 asked for. It starts one unit above the given point and has risen two more by
    // 0.6 seconds.
    Coin::SpawnAt(10, {1, 0, 7});
    EXPECT_EQ(Managers::Data().GetCoin(), before + 6);
    engine::GameObject* popup = World().Find("Coin");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetTransform().GetChild(0)->GetGameObject().GetComponent<engine::TextMesh>()->text, "+6");
    EXPECT_EQ(popup->GetTransform().Position(), glm::vec3(1, 1, 7));
    StepSeconds(0.6f);
    EXPECT_NEAR(popup->GetTransform().Position().y, 3.0f, 0.01f);
    StepSeconds(0.3f);
    EXPECT_EQ(World().Find("Coin"), nullptr);  // back in its pool
}

TEST_F(PickupTest, AChargeStrikesWhatIsWithinReachAndCountsAnEffectForEachCollider) {
    BuildStage(5, "");
    TNT* charge = Make<TNT>("TNT", {0, 0, 5});
    // The positions mark out the reach: one column aside is hit, even 1.5 ahead, while two columns
    // aside at the same depth is not.
    Enemy* left = MakeEnemy(1000, {-1, 0, 5});
    Enemy* ahead = MakeEnemy(1000, {1, 0, 6.5f});
    Enemy* far = MakeEnemy(1000, {2, 0, 5});
    TNT* other = Make<TNT>("TNT", {0, 0, 6});
    engine::GameObject* cageObject = Managers::Resource().Instantiate("Agent", Stage().StageRoot());
    cageObject->GetTransform().SetPosition({0, 0, 4});
    Agent* cage = cageObject->GetComponent<Agent>();
    // EnemyInit draws the cage's hit points anew on each call, so it is repeated until they are 3.
    // Only then does a reading of 2 after the blast prove that exactly one point was taken.
    do {
        cage->EnemyInit();
    } while (cage->CageHP() != 3);

    charge->Boom();
    EXPECT_FALSE(left->IsActive());
    EXPECT_FALSE(ahead->IsActive());
    EXPECT_TRUE(far->IsActive());  // two columns off, out of reach
    EXPECT_EQ(cage->CageHP(), 2);
    EXPECT_TRUE(cage->IsActive());
    EXPECT_TRUE(other->GetGameObject().ActiveSelf());  // charges do not set each other off
    EXPECT_FALSE(charge->GetGameObject().ActiveSelf());
    // Four effects for four neighbours: two enemies, the cage and the other charge, which counts
    // although it stays unharmed. The charge's own collider adds none, as the lone charge below
    // confirms.
    EXPECT_EQ(Managers::Particle()->EffectCount(Define::EffectType::TNTEffect), 4u);

    // Alone, it plays nothing but still goes off.
    TNT* lone = Make<TNT>("TNT", {0, 0, 40});
    lone->Boom();
    EXPECT_FALSE(lone->GetGameObject().ActiveSelf());
    EXPECT_EQ(Managers::Particle()->EffectCount(Define::EffectType::TNTEffect), 4u);
}

TEST_F(PickupTest, AChargeDefeatsABossOfAnyStrength) {
    // This is the largest 64-bit unsigned value, kept as text because an integer preference could
    // not hold it. It has to be in the store before BuildStage spawns the boss.
    engine::Prefs::SetString("BossHP", "18446744073709551615");
    engine::Prefs::SetString("BossMaxHP", "18446744073709551615");
    BuildStage(11, "T B");
    Boss* boss = LaneObjects("Boss_1")[0]->GetComponent<Boss>();
    TNT* charge = LaneObjects("TNT")[0]->GetComponent<TNT>();
    // The boss spawns well beyond its slot, so it is moved to one unit from the charge to be
    // within reach.
    boss->GetTransform().SetPosition({0, 0, charge->GetTransform().Position().z + 1});
    charge->Boom();
    EXPECT_FALSE(boss->IsActive());
    EXPECT_EQ(Managers::Data().BossLevel, 2);
}

TEST_F(PickupTest, TheUnitThatFindsAChargeSetsItOffAndRunsOn) {
    BuildStage(5, "");
    TNT* charge = Make<TNT>("TNT", {0, 0, 2});
    // One column from the charge, this enemy is caught by the blast, while the unit that triggers
    // it keeps its 5 hit points and goes on moving.
    Enemy* beside = MakeEnemy(500, {1, 0, 2});
    Unit* unit = Runner(0, {0, 0, 0});
    Flow().StartGame();
    Step(12);
    EXPECT_FALSE(charge->GetGameObject().ActiveSelf());
    EXPECT_FALSE(beside->IsActive());
    EXPECT_TRUE(unit->IsMove());
    EXPECT_EQ(unit->GetHp(), 5u);
}

TEST_F(PickupTest, TwoUnitsAtOneChestOpenItOnceAndBothLeaveTheRun) {
    BuildStage(1, "");
    Flow().Level = 1;  // chests pay 10, shown as 6
    const std::vector<engine::GameObject*> chests = LaneObjects("RewardChest");
    const float chestZ = chests[0]->GetTransform().Position().z;
    // Both units share the first chest's column, 1.5 apart, so after 12 steps only the first has
    // arrived and left the run. That contact opens the chest, counts one goal and pays the coins.
    Runner(0, {-2, 0, chestZ - 1.0f});
    Runner(0, {-2, 0, chestZ - 2.5f});
    const int coins = Managers::Data().GetCoin();
    Flow().StartGame();
    Step(12);
    EXPECT_TRUE(chests[0]->GetComponent<RewardChest>()->IsOpen());
    EXPECT_EQ(Flow().CurrentGoalCount(), 1);
    EXPECT_EQ(Managers::UnitCon()->Count(), 1);
    EXPECT_EQ(Managers::Data().GetCoin(), coins + 6);
    // By now the second unit has reached the same chest. It leaves the run too, but the goal count
    // and the coins must not move again.
    Step(30);
    EXPECT_EQ(Managers::UnitCon()->Count(), 0);
    EXPECT_EQ(Flow().CurrentGoalCount(), 1);
    EXPECT_EQ(Managers::Data().GetCoin(), coins + 6);
    StepSeconds(0.5f);
    // The lid is up and the chest's wood is on its way to the bank.
    EXPECT_GT(chests[0]->GetTransform().GetChild(1)->LocalEulerAngles().x, 45.0f);
    StepSeconds(1.0f);
    EXPECT_GE(Managers::Wood()->GetWoodCount(), 12);
}

TEST_F(PickupTest, StageZeroChestsPayNothing) {
    BuildStage(0, "");
    Flow().Level = 0;
    const int coins = Managers::Data().GetCoin();
    // Opened directly, with no unit or run needed. The popup still appears, reading "+0", although
    // nothing is credited.
    LaneObjects("RewardChest")[0]->GetComponent<RewardChest>()->OpenChest();
    EXPECT_EQ(Managers::Data().GetCoin(), coins);
    EXPECT_EQ(World().Find("Coin")->GetTransform().GetChild(0)->GetGameObject().GetComponent<engine::TextMesh>()->text, "+0");
}

TEST_F(PickupTest, ABoxPickupOnAFullBoardGoesToTheReserveAndIsNotPlacedAgain) {
    BuildStage(5, "R");
    Item* item = LaneObjects("Item")[0]->GetComponent<Item>();
    Runner(0, item->GetTransform().Position() - glm::vec3(0, 0, 1));
    Flow().StartGame();
    Step(10);
    EXPECT_TRUE(item->IsTouched());
    // No board is laid out in this test: a full board, so the box waits in the reserve.
    EXPECT_EQ(Managers::TempItem()->Tokens(), std::vector<std::string>{"NBox"});
    // The record holds the token's index in the lane text, here 0 for the only token, and not a
    // count of pickups.
    EXPECT_EQ(StoredString("ItemGetData"), "0");
    StepSeconds(0.5f);
    EXPECT_TRUE(LaneObjects("Item").empty());
}

TEST_F(PickupTest, AWoodPickupIsBankedWithItsRecordAndSurvivesAKill) {
    BuildStage(5, kLongLane);
    Wood* wood = LaneObjects("Wood")[0]->GetComponent<Wood>();
    const int value = wood->GetWoodValue();
    Runner(0, wood->GetTransform().Position() - glm::vec3(0, 0, 1));
    Flow().StartGame();
    Step(10);
    // Guards the checks that follow: once a stage has ended, a landing piece leaves no record, so
    // the run must still be on level 5 both here and after the flight.
    ASSERT_EQ(Flow().Level, 5);
    EXPECT_EQ(Managers::Wood()->GetWoodCount(), 0);  // still flying
    StepSeconds(1.1f);
    ASSERT_EQ(Flow().Level, 5);  // the run goes on: the stage still lasts
    EXPECT_EQ(Managers::Wood()->GetWoodCount(), value);
    EXPECT_EQ(StoredString("WoodGetData"), "2");
    EXPECT_EQ(StoredInt("WoodCount"), value);  // stored with the record, not at the next set-up
    EXPECT_EQ(Managers::Wood()->Button()->CountText()->text, std::to_string(value));

    // A kill discards unflushed preferences, so finding the value afterwards proves it was flushed
    // when the wood landed. Rebuilding the same lane then leaves token 2 out, so the piece cannot
    // be collected twice.
    Restart();
    Managers::Data();
    EXPECT_EQ(Managers::Wood()->GetWoodCount(), value);
    BuildStage(5, kLongLane);
    EXPECT_TRUE(LaneObjects("Wood").empty());
}

TEST_F(PickupTest, AWoodPieceStillFlyingWhenItsStageEndsIsBankedButRecordsNothingForTheNext) {
    BuildStage(5, "1 1 W");
    Wood* wood = LaneObjects("Wood")[0]->GetComponent<Wood>();
    const int value = wood->GetWoodValue();
    Runner(0, wood->GetTransform().Position() - glm::vec3(0, 0, 1));
    Flow().StartGame();
    Step(10);
    ASSERT_EQ(Managers::Wood()->GetWoodCount(), 0);  // touched, still flying
    // Won, the ending's collect tapped and the next lane laid out while it flies.
    Flow().WinStage();
    Flow().NextStage();
    // The new lane has its wood at index 2 as well. If the old piece recorded its index on
    // landing, this uncollected one would be lost from the new stage at the next rebuild.
    BuildStage(6, "1 1 W");
    ASSERT_EQ(LaneObjects("Wood").size(), 1u);
    Wood* next = LaneObjects("Wood")[0]->GetComponent<Wood>();
    const glm::vec3 at = next->GetTransform().Position();
    StepSeconds(1.1f);
    EXPECT_EQ(Managers::Wood()->GetWoodCount(), value);
    EXPECT_EQ(StoredInt("WoodCount"), value);
    EXPECT_FALSE(Managers::Data().IsGetWood(2));
    EXPECT_EQ(StoredString("WoodGetData"), "");
    // The next stage's piece of that index stays in its slot.
    ASSERT_EQ(LaneObjects("Wood").size(), 1u);
    EXPECT_EQ(LaneObjects("Wood")[0]->GetComponent<Wood>(), next);
    EXPECT_EQ(next->GetTransform().Position(), at);
    Restart();
    Managers::Data();
    BuildStage(6, "1 1 W");
    EXPECT_EQ(LaneObjects("Wood").size(), 1u);
}

class RunEndTest : public PickupTest {};

TEST_F(RunEndTest, TheLastUnitOutJudgesTheRunAWinRaisesTheLevel) {
    // Slot 2 is the middle of the front row, so the unit runs down the middle column and meets a
    // single enemy of 1 hit point.
    Managers::Data().UnitData[2] = 1;
    BuildStage(5, "1 1 1 1 1");
    LayOutBoard();
    Flow().StartGame();
    StepSeconds(3.0f);
    EXPECT_EQ(Managers::UnitCon()->Count(), 0);
    EXPECT_EQ(Flow().Level, 6);
    EXPECT_EQ(StoredInt("Level"), 6);
}

TEST_F(RunEndTest, ALostRunPutsTheLaneBackAndTheArmyOnTheBoard) {
    // A level 0 unit has 5 hit points and meets the 9 in its column, so it falls there and the run
    // is lost.
    Managers::Data().UnitData[2] = 0;
    BuildStage(5, "1 1 9 1 1");
    Enemy* wall = LaneObjects("Enemy")[2]->GetComponent<Enemy>();
    LayOutBoard();
    Flow().StartGame();
    StepSeconds(4.0f);
    EXPECT_FALSE(Flow().IsPlaying());
    EXPECT_EQ(Flow().Level, 5);
    EXPECT_EQ(wall->GetHP(), 9u);  // back to full for the retry
    const std::vector<Unit*> army = Managers::UnitCon()->Units();
    ASSERT_EQ(army.size(), 1u);
    EXPECT_EQ(army[0]->GetTransform().Position(), glm::vec3(0, 0, -2));
    EXPECT_FALSE(army[0]->IsMove());

    // Units released once the run is over start no second judging.
    Flow().ClearStage();
    StepSeconds(1.5f);
    EXPECT_EQ(Managers::UnitCon()->Count(), 0);
    EXPECT_EQ(Flow().Level, 5);
}

TEST_F(RunEndTest, CoinsPickedUpInALostRunReachTheStoreByANormalQuit) {
    Managers::Data().UnitData[2] = 0;
    // The unit in the middle column defeats the first enemy, then falls at the second.
    BuildStage(5, "1 1 1 1 1 1 1 9 1 1");
    LayOutBoard();
    Flow().StartGame();
    StepSeconds(6.0f);
    ASSERT_FALSE(Flow().IsPlaying());
    ASSERT_EQ(Flow().Level, 5);  // lost: no stage clear stores the coins
    const int coins = Managers::Data().GetCoin();
    // Without coins earned in the run, the comparison after Quit would hold for the starting
    // amount and prove nothing.
    ASSERT_GT(coins, PrefKeys::DefaultCoin);
    // Quit, unlike Restart, flushes after the world has ended, so coins written only during
    // shutdown still reach the store.
    Quit();
    EXPECT_EQ(Managers::Data().GetCoin(), coins);
}

}  // namespace
}  // namespace game
