#include <gtest/gtest.h>

#include <string>

#include "engine/render/sprite_renderer.h"
#include "game/run/camp_manager.h"
#include "game/run/wood_manager.h"
#include "run_fixture.h"

namespace game {
namespace {

using testing_support::RunTest;

class CampTest : public RunTest {
protected:
    // A save with `wood` in the bank and a camp of `level` still needing `need`.
    void Start(int wood, int level = 0, int need = 20) {
        engine::Prefs::SetInt("WoodCount", wood);
        engine::Prefs::SetInt("CampLevel", level);
        engine::Prefs::SetInt("WoodFillCount", need);
        Managers::Data();
        Step();
    }

    static CampManager& Camp() { return *Managers::Camp(); }
    static WoodManager& Bank() { return *Managers::Wood(); }
    static WoodButton& Button() { return *Managers::Wood()->Button(); }
    // Names the model that stands in the scene. It is checked apart from the level number because
    // it may change a little later.
    static std::string CampMesh() {
        return Camp().CurrentCamp()->GetGameObject().GetComponent<engine::MeshRenderer>()->GetMesh()->Name();
    }
};

// Ten pieces of 1 and one step of 10 make up the need of 20, so 35 - 20 = 15 stay in the bank. The
// next camp then asks for 200.
TEST_F(CampTest, ThirtyFiveWoodFinishTheFirstCampExactlyAndKeepTheRest) {
    Start(35);
    EXPECT_EQ(Button().CountText()->text, "35");
    EXPECT_TRUE(Button().FeelMark()->GetGameObject().ActiveSelf());
    Button().PushAction();
    StepSeconds(0.95f);
    EXPECT_EQ(Bank().GetWoodCount(), 25);  // ten single pieces in the first second
    StepSeconds(0.1f);
    EXPECT_EQ(Bank().GetWoodCount(), 15);  // then one step of ten finishes it
    EXPECT_EQ(Camp().BackCount(), 0);
    EXPECT_FALSE(Camp().IsFilling());
    StepSeconds(1.0f);
    EXPECT_EQ(Bank().GetWoodCount(), 15);  // holding on sends nothing more
    EXPECT_EQ(Camp().CampLevel(), 1);
    EXPECT_EQ(Camp().ViewCount(), 200);
    EXPECT_EQ(Camp().BackCount(), 200);
    EXPECT_EQ(Camp().CountText()->text, "200");
    StepSeconds(0.5f);
    EXPECT_EQ(CampMesh(), "Camp_1");
}

TEST_F(CampTest, SevenWoodAreSentOneByOneAndTheCountFallsAsTheyLand) {
    Start(7);
    Button().PushAction();
    StepSeconds(1.0f);
    EXPECT_EQ(Bank().GetWoodCount(), 0);
    EXPECT_FALSE(Camp().IsFilling());
    EXPECT_FALSE(Button().FeelMark()->GetGameObject().ActiveSelf());
    EXPECT_EQ(Camp().BackCount(), 13);
    EXPECT_GT(Camp().ViewCount(), 13);  // the last pieces are still flying
    StepSeconds(1.2f);
    EXPECT_EQ(Camp().ViewCount(), 13);
    EXPECT_EQ(Camp().CountText()->text, "13");
    EXPECT_EQ(Camp().CampLevel(), 0);
}

// Pieces leave at about 0, 0.1 and 0.2 s, so letting go at 0.25 s leaves 40 - 3 = 37 in the bank
// and 20 - 3 = 17 on show.
TEST_F(CampTest, LettingGoAfterThreePiecesStopsTheFlowAndTheThreeStillLand) {
    Start(40);
    Button().PushAction();
    StepSeconds(0.25f);
    Button().UpAction();
    StepSeconds(2.0f);
    EXPECT_EQ(Bank().GetWoodCount(), 37);
    EXPECT_EQ(Camp().ViewCount(), 17);
    EXPECT_FALSE(Button().IsPush());
    EXPECT_NEAR(Button().Face()->LocalPosition().y, 0.25f, 1e-5f);
}

TEST_F(CampTest, TheButtonFaceEndsEachPressInItsOwnColour) {
    Start(40);
    const auto& face = *Button().Face()->GetGameObject().GetComponent<engine::SpriteRenderer>();
    // The colour is the art's: the tint the tweens end at is white.
    ASSERT_NE(face.GetSprite(), nullptr);
    const glm::vec4 before = face.color;
    for (int press = 0; press < 2; ++press) {
        Button().PushAction();
        StepSeconds(0.3f);
        EXPECT_EQ(face.color, before);
        Button().UpAction();
        StepSeconds(0.3f);
        EXPECT_EQ(face.color, before);
    }
}

TEST_F(CampTest, TheLastCampStartsOverAtTheFirst) {
    Start(5, 9, 5);
    EXPECT_EQ(CampMesh(), "Camp_9");
    Button().PushAction();
    StepSeconds(2.5f);
    EXPECT_EQ(Camp().CampLevel(), 0);
    EXPECT_EQ(Camp().ViewCount(), 20);
    EXPECT_EQ(CampMesh(), "Camp_0");
}

// The level rises on a landing once nothing is left to send, and two pieces can land in that state
// here: the last real one and the empty one from the second press. The second must neither raise
// the level again nor lower the new need of 200.
TEST_F(CampTest, PressingAgainBeforeTheLastPieceLandsAdvancesTheCampOnce) {
    Start(30);
    Button().PushAction();
    StepSeconds(1.05f);
    Button().UpAction();
    Button().PushAction();  // nothing is needed now: one piece of 0, then it stops
    Step();
    EXPECT_FALSE(Camp().IsFilling());
    EXPECT_EQ(Bank().GetWoodCount(), 10);
    StepSeconds(2.0f);
    EXPECT_EQ(Camp().CampLevel(), 1);
    EXPECT_EQ(Camp().ViewCount(), 200);
}

// The level rises when a piece lands, so a camp that already needs nothing would be stuck without
// a piece of 0. The bank keeps its 3.
TEST_F(CampTest, AStoredCountOfZeroAdvancesTheCampWithAnEmptyPiece) {
    Start(3, 2, 0);
    Button().PushAction();
    StepSeconds(1.5f);
    EXPECT_EQ(Camp().CampLevel(), 3);
    EXPECT_EQ(Bank().GetWoodCount(), 3);
    EXPECT_EQ(Camp().ViewCount(), 800);
}

TEST_F(CampTest, AnEmptyBankSendsNothingAndSavingStoresAllThree) {
    Start(0);
    EXPECT_FALSE(Button().FeelMark()->GetGameObject().ActiveSelf());
    Button().PushAction();
    Step();
    EXPECT_FALSE(Camp().IsFilling());
    EXPECT_EQ(Camp().ViewCount(), 20);

    // Using a negative amount adds wood, which puts 12 in the empty bank.
    Bank().UseWood(-12);
    Camp().SaveData();
    EXPECT_EQ(StoredInt("WoodCount"), 12);
    EXPECT_EQ(StoredInt("CampLevel"), 0);
    EXPECT_EQ(StoredInt("WoodFillCount"), 20);
}

TEST_F(CampTest, ChestWoodLandingInTheLobbyKeepsTheWoodSentToTheUnsavedCamp) {
    // Held for part of a camp, and for a whole one that levels up unsaved.
    struct Case {
        float held;
        int sent;
        int campLevel;
    };
    for (const Case c : {Case{0.55f, 6, 0}, Case{1.5f, 20, 1}}) {
        SCOPED_TRACE(c.sent);
        Restart();
        Start(35);
        engine::Prefs::Save();
        Button().PushAction();
        StepSeconds(c.held);
        Button().UpAction();
        ASSERT_EQ(Bank().GetWoodCount(), 35 - c.sent);
        Bank().SpawnRewardWood({0.0f, 1.0f, 5.0f});
        StepSeconds(1.1f);
        const int chest = Bank().GetWoodCount() - (35 - c.sent);
        ASSERT_GE(chest, 12);
        EXPECT_EQ(Camp().CampLevel(), c.campLevel);
        // The camp's progress is not saved yet: the bank stored holds what was sent to it.
        EXPECT_EQ(StoredInt("WoodCount"), 35 + chest);
        EXPECT_EQ(StoredInt("CampLevel"), 0);
        EXPECT_EQ(StoredInt("WoodFillCount"), 20);

        // Saving the camp (a stage's set-up) stores both halves as they are now.
        Camp().SaveData();
        EXPECT_EQ(StoredInt("WoodCount"), 35 - c.sent + chest);
        EXPECT_EQ(StoredInt("CampLevel"), c.campLevel);
        Bank().SpawnRewardWood({0.0f, 1.0f, 5.0f});
        StepSeconds(1.1f);
        EXPECT_EQ(StoredInt("WoodCount"), Bank().GetWoodCount());
    }
}

TEST_F(CampTest, AKillAfterChestWoodLandsLeavesWhatANormalQuitLeaves) {
    // Six wood sent into the camp, then the game ends before a stage saves it.
    auto sendSix = [this] {
        Start(35);
        engine::Prefs::Save();
        Button().PushAction();
        StepSeconds(0.55f);
        Button().UpAction();
    };
    sendSix();
    Quit();  // refunds the unsaved camp: bank and camp as stored
    Managers::Data();
    EXPECT_EQ(Bank().GetWoodCount(), 35);
    EXPECT_EQ(Camp().BackCount(), 20);

    Restart();
    sendSix();
    Bank().SpawnRewardWood({0.0f, 1.0f, 5.0f});
    StepSeconds(1.1f);
    const int chest = Bank().GetWoodCount() - 29;
    Restart();  // a kill
    Managers::Data();
    EXPECT_EQ(Bank().GetWoodCount(), 35 + chest);
    EXPECT_EQ(Camp().BackCount(), 20);
}

TEST_F(CampTest, ACampLevelPastTheLastReadsAsTheLast) {
    Start(0, 42, 20);
    EXPECT_EQ(Camp().CampLevel(), 9);
    EXPECT_EQ(CampMesh(), "Camp_9");
    EXPECT_EQ(CountLog("CampLevel"), 1);
}

}  // namespace
}  // namespace game
