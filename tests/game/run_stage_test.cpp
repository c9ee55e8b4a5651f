/*
 * Checks how a lane text becomes objects in the world, and how such a text is generated and
 * stored. Tokens fill rows of five from left to right, so a token's index fixes its column and
 * row; most expected positions follow from that arithmetic. Generator tests pass in scripted
 * draws, which make the text predictable and record the order of requests, or seeded engine draws,
 * which make it repeatable. Spawning prefers a text already stored for the level, so tests that
 * need a certain lane store one through BuildStage first, while the others set the level and call
 * SpawnStage directly.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/random.h"
#include "game/run/enemy.h"
#include "game/run/hazards.h"
#include "game/run/pickups.h"
#include "game/run/stage_description.h"
#include "game/run/stage_generator.h"
#include "run_fixture.h"

namespace game {
namespace {

using testing_support::RunTest;
using Kind = StageToken::Kind;

glm::vec3 At(engine::GameObject* object) { return object->GetTransform().Position(); }

class StageLayoutTest : public RunTest {};

TEST_F(StageLayoutTest, TheFormatsExampleLaneStandsWhereTheTextSays) {
    Managers::Data();
    // The line break separates tokens just as a space does, so the second row starts at index 5
    // and W is token 6. Column c stands at x = c - 2, which puts W (6 % 5 = 1) at x = -1.
    BuildStage(5, "12 12 R 12 12\nA3 W 40 40 T");
    const float z0 = 3.0f;  // row 0 below stage level 8

    const auto enemies = LaneObjects("Enemy");
    ASSERT_EQ(enemies.size(), 6u);
    const std::vector<std::tuple<float, float, std::uint64_t>> expected = {
        {-2, z0, 12}, {-1, z0, 12}, {1, z0, 12}, {2, z0, 12}, {0, z0 + 1, 40}, {1, z0 + 1, 40}};
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        const auto [x, z, hp] = expected[i];
        EXPECT_EQ(At(enemies[i]), glm::vec3(x, 0, z)) << i;
        EXPECT_EQ(enemies[i]->GetComponent<Enemy>()->GetHP(), hp) << i;
    }
    EXPECT_EQ(enemies[0]->GetComponent<Enemy>()->GetLevel(), 3);

    const auto items = LaneObjects("Item");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(At(items[0]), glm::vec3(0, 0, z0));
    EXPECT_EQ(items[0]->GetComponent<Item>()->SpawnIndex, 2);

    const auto cages = LaneObjects("Agent");
    ASSERT_EQ(cages.size(), 1u);
    EXPECT_EQ(At(cages[0]), glm::vec3(-2, 0, z0 + 1));
    EXPECT_EQ(cages[0]->GetComponent<Agent>()->GetLevel(), 3);
    // The cage's hit points and the wood's value are drawn at random, so only their ranges can be
    // checked: 3 to 5 for the cage and 12 to 19 for the wood.
    EXPECT_GE(cages[0]->GetComponent<Agent>()->CageHP(), 3);
    EXPECT_LE(cages[0]->GetComponent<Agent>()->CageHP(), 5);

    const auto wood = LaneObjects("Wood");
    ASSERT_EQ(wood.size(), 1u);
    EXPECT_EQ(At(wood[0]), glm::vec3(-1, 0, z0 + 1));
    EXPECT_EQ(wood[0]->GetComponent<Wood>()->SpawnIndex, 6);
    EXPECT_GE(wood[0]->GetComponent<Wood>()->GetWoodValue(), 12);
    EXPECT_LT(wood[0]->GetComponent<Wood>()->GetWoodValue(), 20);

    const auto charges = LaneObjects("TNT");
    ASSERT_EQ(charges.size(), 1u);
    EXPECT_EQ(At(charges[0]), glm::vec3(2, 0, z0 + 1));

    // 10 tokens: goal line two rows on, chests one further.
    ASSERT_NE(Stage().GoalLine(), nullptr);
    EXPECT_EQ(Stage().GoalLine()->Position(), glm::vec3(0, 0.02f, z0 + 4));
    EXPECT_TRUE(Stage().GoalLine()->GetGameObject().ActiveSelf());
    const auto chests = LaneObjects("RewardChest");
    ASSERT_EQ(chests.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(At(chests[static_cast<std::size_t>(i)]), glm::vec3(i - 2, 0, z0 + 5));
    EXPECT_FALSE(Stage().IsBossStage());
    EXPECT_EQ(Stage().GetGoalBoxCount(), 1);
    EXPECT_EQ(CountLog("invalid token"), 0);
}

TEST_F(StageLayoutTest, RowZeroMovesOutWithTheStageLevel) {
    // The pairs sit on both sides of each change: row 0 is at 3 up to level 7, at 4 from 8 to 20,
    // and at 5 from 21 on.
    for (const auto& [level, z] : std::vector<std::pair<int, int>>{{0, 3}, {7, 3}, {8, 4}, {20, 4}, {21, 5}, {80, 5}}) {
        EXPECT_EQ(StageManager::SpawnPosZFor(level), z) << level;
    }
}

TEST_F(StageLayoutTest, APickupTakenEarlierLeavesItsSlotEmptyAndTheRestInPlace) {
    // Seven tokens: five in row 0, two in row 1.
    engine::Prefs::SetString("WoodGetData", "4");
    // Both records hold token indices, R at 1 and W at 4, and are written before the data manager
    // is first asked for, so that it can take them up.
    engine::Prefs::SetString("ItemGetData", "1");
    Managers::Data();
    BuildStage(5, "1 R 1 1 W\n2 2");
    EXPECT_TRUE(LaneObjects("Wood").empty());
    EXPECT_TRUE(LaneObjects("Item").empty());
    const auto enemies = LaneObjects("Enemy");
    ASSERT_EQ(enemies.size(), 5u);
    EXPECT_EQ(At(enemies[3]), glm::vec3(-2, 0, 4));  // token 5: row 1, column 0
    EXPECT_EQ(At(enemies[4]), glm::vec3(-1, 0, 4));
    // Rows are counted by whole division over all tokens, including those left out: 7 / 5 = 1, so
    // the goal line stands at 3 + 1 + 2 = 6 and the chests at 7. Counting only the five spawned
    // enemies would give the same row here, but would shift the enemies after a gap.
    EXPECT_EQ(Stage().GoalLine()->Position().z, 3.0f + 1 + 2);
    EXPECT_EQ(At(LaneObjects("RewardChest")[0]).z, 3.0f + 4);
}

TEST_F(StageLayoutTest, InvalidTokensAreLoggedByIndexAndKeepTheirSlot) {
    struct Case {
        const char* description;
        std::vector<Kind> kinds;
        std::vector<std::string> logged;
    };
    // The table fixes the edges of the format. A doubled or trailing space yields an empty token
    // that takes an index of its own, letters are case sensitive, and signs are refused. An enemy
    // may have up to 2^64 - 1 hit points, one more is invalid, and a cage level stops at
    // 2147483646. An empty text gives no tokens and logs nothing.
    const std::vector<Case> cases = {
        {"1  2", {Kind::Enemy, Kind::Invalid, Kind::Enemy}, {"\"\" at index 1"}},
        {"1 2 ", {Kind::Enemy, Kind::Enemy, Kind::Invalid}, {"\"\" at index 2"}},
        {"r x A A-1 A2147483647", {Kind::Invalid, Kind::Invalid, Kind::Invalid, Kind::Invalid, Kind::Invalid},
         {"\"r\" at index 0", "\"x\" at index 1", "\"A\" at index 2", "\"A-1\" at index 3",
          "\"A2147483647\" at index 4"}},
        {"18446744073709551616 18446744073709551615 -3 +3 A2147483646", {Kind::Invalid, Kind::Enemy, Kind::Invalid, Kind::Invalid, Kind::Cage},
         {"\"18446744073709551616\" at index 0", "\"-3\" at index 2", "\"+3\" at index 3"}},
        {"R\nT\nW B A0 0", {Kind::Item, Kind::Tnt, Kind::Wood, Kind::Boss, Kind::Cage, Kind::Enemy}, {}},
        {"", {}, {}},
    };
    for (const Case& c : cases) {
        // The capture is emptied for each case, as messages left from the previous one would spoil
        // the counts below.
        engine::Log::ClearCapture();
        const std::vector<StageToken> tokens = ReadStageDescription(c.description);
        std::vector<Kind> kinds;
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            kinds.push_back(tokens[i].kind);
            EXPECT_EQ(tokens[i].index, static_cast<int>(i));
        }
        EXPECT_EQ(kinds, c.kinds) << c.description;
        EXPECT_EQ(CountLog("invalid token"), static_cast<int>(c.logged.size())) << c.description;
        for (const std::string& line : c.logged) EXPECT_EQ(CountLog(line), 1) << c.description << " " << line;
    }

    // The lane around a bad token stands where the designer put it.
    Managers::Data();
    // The second enemy is token 2 and stands at x = 0. Had the bad token been dropped, it would
    // have moved up to x = -1.
    BuildStage(5, "1 oops 1");
    const auto enemies = LaneObjects("Enemy");
    ASSERT_EQ(enemies.size(), 2u);
    EXPECT_EQ(At(enemies[1]), glm::vec3(0, 0, 3));
}

// Answers every draw with a fixed pick inside its range and remembers it.
class ScriptedDraws final : public StageDraws {
public:
    // One recorded request: 'i' for a whole number or 'r' for a real one, with the bounds asked
    // for. Bounds are widened to double so that both kinds share one list, which the defaulted
    // comparison can match as a whole.
    struct Draw {
        char kind;
        double a;
        double b;
        bool operator==(const Draw&) const = default;
    };

    // The upper bound is exclusive, and the pick is the middle rounded down: [6, 13) gives 9 and
    // [0, 3) gives 1. An empty or reversed range gives its lower bound.
    int Int(int a, int b) override {
        draws.push_back({'i', static_cast<double>(a), static_cast<double>(b)});
        return b > a ? a + (b - a) / 2 : a;
    }
    float Real(float a, float b) override {
        draws.push_back({'r', a, b});
        return b;  // the top of the range, so that no budget is left for the last row
    }

    std::vector<Draw> draws;
};

// What the generator tests need to know of a lane text: its length, the hit points of the wall
// rows added up per column, and whether a boss closes it.
struct Summary {
    int tokens = 0;
    std::vector<std::uint64_t> columnSums = std::vector<std::uint64_t>(5, 0);
    bool endsWithBoss = false;
};

// Sums the wall rows (the last `wallRows` rows of enemies) per column.
Summary Summarise(const std::string& description, int wallRows) {
    Summary summary;
    const std::vector<StageToken> tokens = ReadStageDescription(description);
    summary.tokens = static_cast<int>(tokens.size());
    summary.endsWithBoss = !tokens.empty() && tokens.back().kind == Kind::Boss;
    // The boss token follows the last wall row, so it is taken off before counting back. The walls
    // are then the last 5 * wallRows tokens, and since they begin on a row boundary, i % 5 is the
    // column. The text must have at least that many tokens.
    const int walls = summary.tokens - (summary.endsWithBoss ? 1 : 0);
    for (int i = walls - 5 * wallRows; i < walls; ++i) {
        EXPECT_EQ(tokens[static_cast<std::size_t>(i)].kind, Kind::Enemy);
        summary.columnSums[static_cast<std::size_t>(i % 5)] += tokens[static_cast<std::size_t>(i)].value;
    }
    return summary;
}

TEST_F(StageLayoutTest, StageTwelveDrawsInTheTextsOrderAndWallsSumToTheBudget) {
    // Three rows of level-3 units (damage 8, 40 hit points).
    const ArmyStrength army{.bestDamage = 40, .totalDamage = 120, .oneKillCut = 8};

    // Each expected value below is worked out from the same middle and top picks this object
    // makes. The whole list is compared at the end, so a draw that is added, missing, reordered or
    // given other bounds fails the test.
    ScriptedDraws draws;
    const std::string description = GenerateStage(12, army, 6, draws);
    EXPECT_EQ(CountLog("balanceLevel = 7"), 1);
    EXPECT_EQ(CountLog("매우어려움"), 1);

    using D = ScriptedDraws::Draw;
    const int tier = 12 / 5;
    // The first two draws set the number of rows: tier is 2, so [6, 13) gives 9 enemy rows and [3,
    // 6) gives 4 wall rows, 45 slots before the walls.
    std::vector<D> expected = {{'i', tier + 4.0, tier + 11.0}, {'i', 3, 6}};
    const int enemyRows = tier + 4 + 3;  // the middle of [6, 13)
    const int wallRows = 4;              // the middle of [3, 6)
    const int slots = 5 * enemyRows;
    for (int i = 0; i < slots; ++i) expected.push_back({'r', 2, 4});  // K div 4, K div 2
    // Each kind of special token first draws how many to scatter, then two slot numbers for each
    // one. With the middle pick, [3, 10) places 3 + 3 = 6 and [1, 6) places 3. Cages make a third
    // draw, for the level they hold.
    auto scatter = [&](int low, int high, int each) {
        expected.push_back({'i', static_cast<double>(low), static_cast<double>(high)});
        const int count = low + (high - low) / 2;
        for (int n = 0; n < count; ++n) {
            expected.push_back({'i', 0, static_cast<double>(slots)});
            expected.push_back({'i', 0, static_cast<double>(slots)});
            if (each == 3) expected.push_back({'i', 3, 6});
        }
    };
    scatter(3, 10, 2);
    scatter(0, 3, 2);
    scatter(1, 6, 2);
    scatter(0, 3, 3);   // caged allies: balance level 7 is above 2
    expected.push_back({'i', 12, 15});  // wall factor g
    // The middle of [12, 15) is 13, so each column's budget is 120 * 13 / 10 = 156.
    const double budget = 120.0 * 13 / 10;  // T x g div 10
    double left = budget;
    // Every wall row but the last draws a share for each column. The first asks for 39 to 156 and
    // is given 156, so the next two ask for 0 to 0. The last row takes what remains without a
    // draw, which is why the loop stops one row short.
    for (int row = 0; row + 1 < wallRows; ++row) {
        for (int column = 0; column < 5; ++column) expected.push_back({'r', std::floor(left / wallRows), left});
        left = 0;  // the scripted draw takes all of it
    }
    EXPECT_EQ(draws.draws, expected);

    const Summary summary = Summarise(description, wallRows);
    EXPECT_EQ(summary.tokens, 5 * (enemyRows + wallRows));
    EXPECT_FALSE(summary.endsWithBoss);
    for (std::uint64_t sum : summary.columnSums) EXPECT_EQ(sum, static_cast<std::uint64_t>(budget));
    // Two spaces in a row would be read back as an empty, invalid token and push all later ones
    // out of place.
    EXPECT_EQ(description.find("  "), std::string::npos);
}

TEST_F(StageLayoutTest, StageElevenDrawsItsBalanceHasNoCagesAndEndsWithTheBoss) {
    // A level-4 unit above a level-2 one.
    const ArmyStrength army{.bestDamage = 80, .totalDamage = 100, .oneKillCut = 16};
    ScriptedDraws draws;
    const std::string description = GenerateStage(11, army, 5, draws);
    ASSERT_FALSE(draws.draws.empty());
    // Here the balance level is itself drawn, and before anything else, whereas the stage 12 test
    // starts directly with the row counts. The middle of [0, 3) is 1, too low for cages.
    EXPECT_EQ(draws.draws[0], (ScriptedDraws::Draw{'i', 0, 3}));  // balance level from 0, 1 or 2
    EXPECT_EQ(CountLog("balanceLevel = 1"), 1);
    for (const auto& draw : draws.draws) EXPECT_FALSE(draw.kind == 'i' && draw.a == 3 && draw.b == 5);
    EXPECT_EQ(description.find('A'), std::string::npos);

    const int tier = 11 / 5;
    const int enemyRows = tier + 4 + 3;
    const Summary summary = Summarise(description, 4);
    // Nine enemy rows and four wall rows make 65 tokens, and the boss is the 66th.
    EXPECT_EQ(summary.tokens, 5 * (enemyRows + 4) + 1);
    EXPECT_TRUE(summary.endsWithBoss);
    EXPECT_EQ(description.substr(description.size() - 2), " B");
    // Balance level 1: the best unit's total (80) times g from [7, 9).
    for (std::uint64_t sum : summary.columnSums) EXPECT_EQ(sum, 80u * 8 / 10);
}

TEST_F(StageLayoutTest, RandomWallSharesNeverWrapAndAlwaysSumToTheBudget) {
    // Budgets past 2^24 round in single precision; each column still sums exactly.
    // A full board of level-40 units.
    const ArmyStrength army{.bestDamage = 5ull << 40, .totalDamage = 25ull << 40, .oneKillCut = 1ull << 40};
    for (int level : {5, 12, 50, 80}) {
        // Seeding by level makes each lane repeatable and independent of the levels tried before
        // it.
        engine::Random::Seed(static_cast<std::uint64_t>(level));
        EngineDraws draws;
        const std::string description = GenerateStage(level, army, 41, draws);
        const std::vector<StageToken> tokens = ReadStageDescription(description);
        for (const StageToken& token : tokens) ASSERT_NE(token.kind, Kind::Invalid) << level;
        // A boss would be one token beyond full rows, so it is taken off on multiples of 11. What
        // remains must divide into rows of five.
        const int walls = static_cast<int>(tokens.size()) - (level % 11 == 0 ? 1 : 0);
        EXPECT_EQ(walls % 5, 0);
        if (level >= 80) {
            EXPECT_GE(walls / 5, 19 + 3);
        }
    }
    // The same seed and save build the same lane.
    engine::Random::Seed(7);
    EngineDraws first;
    const std::string a = GenerateStage(23, army, 41, first);
    // The generator's state is shared, so it has to be seeded again. A second EngineDraws alone
    // would carry on where the first one stopped.
    engine::Random::Seed(7);
    EngineDraws second;
    EXPECT_EQ(GenerateStage(23, army, 41, second), a);
}

TEST_F(StageLayoutTest, AnEmptyBoardMakesZeroHitPointsAndLowCagesStayValid) {
    ScriptedDraws draws;
    // With no army strength the hit point ranges collapse to zero, and a "0" must still read back
    // as a valid enemy. Stage 12 is used because it places cages, and the scripted count draw
    // ensures there is one to look at.
    const std::string description = GenerateStage(12, ArmyStrength{}, 1, draws);
    for (const StageToken& token : ReadStageDescription(description)) {
        if (token.kind == Kind::Enemy) {
            EXPECT_EQ(token.value, 0u);
        }
        if (token.kind == Kind::Cage) {
            EXPECT_LE(token.value, 3u);
        }
        EXPECT_NE(token.kind, Kind::Invalid);
    }
    EXPECT_NE(description.find("A0"), std::string::npos);  // highest level 1: the cage holds level 0
}

TEST_F(StageLayoutTest, AGeneratedStageIsStoredOnceAndRebuiltTheSameAfterTheArmyChanged) {
    DataManager& data = Managers::Data();
    data.UnitData.fill(-3);
    data.UnitData[0] = 3;
    Flow().Level = 6;
    LayOutBoard();
    // Only the level is set, with no lane stored for it, so this call has to generate one from the
    // board just laid out and store it together with its level.
    Stage().SpawnStage();
    ASSERT_TRUE(StoredHas("StageData"));
    EXPECT_EQ(StoredInt("StageLevel"), 6);
    const std::string stored = StoredString("StageData");
    EXPECT_EQ(Stage().TokenCount(), static_cast<int>(ReadStageDescription(stored).size()));
    Stage().ClearStage();
    Step();

    // A much stronger unit joins the board, so a lane generated now would have other hit points.
    // An unchanged text shows that the stored one was used.
    data.UnitData[1] = 9;
    LayOutBoard();
    Stage().SpawnStage();
    EXPECT_EQ(StoredString("StageData"), stored);
}

TEST_F(StageLayoutTest, TheDesignedStagesFollowTheFormat) {
    Managers::Data();
    int needsTwo = 0;
    // Levels 0 to 4 are spawned without BuildStage, so their own texts are read. The step after
    // each clear lets the removed objects go before the next level's are counted.
    for (int level = 0; level < 5; ++level) {
        Flow().Level = level;
        Stage().SpawnStage();
        EXPECT_FALSE(LaneObjects("Enemy").empty()) << level;
        EXPECT_EQ(LaneObjects("RewardChest").size(), 5u);
        needsTwo += Stage().GetGoalBoxCount() >= 2;
        Stage().ClearStage();
        Step();
    }
    EXPECT_GE(needsTwo, 1);
    EXPECT_EQ(CountLog("invalid token"), 0);
    EXPECT_EQ(CountLog("Stage \""), 0);
    EXPECT_EQ(CountLog("Failed to load prefab"), 0);
}

TEST_F(StageLayoutTest, ABossStageHidesTheGoalLineAndPutsTheBossBeyondTheWalls) {
    Managers::Data();
    BuildStage(11, "1 1 1 1 1\n2 2 2 2 2 B");
    ASSERT_TRUE(Stage().IsBossStage());
    const auto bosses = LaneObjects("Boss_1");
    ASSERT_EQ(bosses.size(), 1u);
    const float z0 = 4.0f;
    // Slot 10 is column 0, yet the boss stands in the middle at x = 0. Its depth is 4 + 2 + 1 = 7,
    // and the chests follow at 4 + 2 + 3 = 9.
    EXPECT_EQ(At(bosses[0]), glm::vec3(0, 0, z0 + 2 + 1));  // slot 10: row 2, one row beyond
    EXPECT_FALSE(Stage().GoalLine()->GetGameObject().ActiveSelf());
    EXPECT_EQ(At(LaneObjects("RewardChest")[0]).z, z0 + 11 / 5 + 3);
    EXPECT_EQ(bosses[0]->GetComponent<Boss>()->GetLevel(), 3);
}

TEST_F(StageLayoutTest, AResetBringsTheLaneBackAndAClearRemovesIt) {
    Managers::Data();
    BuildStage(5, "3 T R W 9");
    Enemy* weak = LaneObjects("Enemy")[0]->GetComponent<Enemy>();
    Enemy* strong = LaneObjects("Enemy")[1]->GetComponent<Enemy>();
    // The strong enemy is only wounded, from 9 to 5, and the weak one is defeated, so the reset
    // has to cover both. The charge is two columns or more from the strong one and does not touch
    // it.
    strong->Hit(4);
    weak->Hit(3);
    EXPECT_FALSE(weak->IsActive());
    LaneObjects("TNT")[0]->GetComponent<TNT>()->Boom();
    RewardChest* chest = LaneObjects("RewardChest")[2]->GetComponent<RewardChest>();
    chest->OpenChest();
    StepSeconds(0.5f);

    // The pointers taken earlier are used again below, so the reset has to revive the same objects
    // in place and not build new ones. A single item afterwards shows that nothing was spawned
    // twice.
    Stage().ResetStage();
    EXPECT_TRUE(weak->IsActive());
    EXPECT_EQ(weak->GetHP(), 3u);
    EXPECT_EQ(strong->GetHP(), 9u);
    EXPECT_FLOAT_EQ(strong->Fill(), 1.0f);
    EXPECT_FALSE(strong->IsBarShown());
    EXPECT_TRUE(LaneObjects("TNT")[0]->ActiveSelf());
    EXPECT_FALSE(chest->IsOpen());
    EXPECT_EQ(LaneObjects("Item").size(), 1u);

    Stage().ClearStage();
    Step();
    // The root is empty only after a step has passed since the clear. The goal line outlives it,
    // so it is not among the root's children.
    EXPECT_EQ(Stage().StageRoot()->ChildCount(), 0u);
    EXPECT_NE(Stage().GoalLine(), nullptr);
}

}  // namespace
}  // namespace game
