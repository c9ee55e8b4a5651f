/*
 * Runs units into enemies, cages and bosses, and checks what each fight costs, what it pays and
 * what is stored. The tests place their opponents by hand on an emptied army, start the game and
 * step frames until a condition holds or time runs out. Damage and hit points double with the
 * unit's level, which gives the worked numbers below. The boss tests add the store: wounds,
 * defeats and the boss level have to survive a retry and a restart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "game/units/particle_manager.h"
#include "run_fixture.h"

namespace game {
namespace {

using testing_support::RunTest;

class CombatTest : public RunTest {
protected:
    // No lane: the opponents of each test stand alone, with no chests to end the run.
    CombatTest() { Managers::Data().UnitData.fill(DataManager::kEmpty); }

    // Released units go back to their pool: standing means in the scene.
    static bool Standing(const engine::Ref<Unit>& unit) {
        return unit && unit->GetGameObject().ActiveInHierarchy();
    }

    static Unit* Soldier(int level, const glm::vec3& position = {0, 0, 0}) {
        return Runner(level, position);
    }

    // Runs until `done` or `seconds` have passed, sampling `each` every frame.
    template <class Done, class Each>
    void RunUntil(float seconds, Done done, Each each) {
        // The condition is asked before each frame, while the sampler also sees the frame on which
        // it comes true. Running out of time is not reported, so the caller has to check the
        // outcome.
        for (int frame = 0; frame < static_cast<int>(seconds * 60) && !done(); ++frame) {
            Step();
            each();
        }
    }
};

TEST_F(CombatTest, FightsCostTheUnitWhatTheEnemyHadLeft) {
    struct Case {
        int level;
        std::uint64_t enemyHp;
        bool unitStands;
        std::uint64_t unitHpAfter;
        std::vector<std::uint64_t> enemyHpSeen;  // as the strikes land
        float speedBonus;
    };
    // Levels 0, 1 and 2 deal 1, 2 and 4 and start with 5, 10 and 20 hit points. Level 1 against 3:
    // the first strike takes 2 and costs 2, the second takes the last 1 and costs 1, so 10 - 2 - 1
    // = 7.
    const std::vector<Case> cases = {
        {2, 3, true, 20, {3}, 0.3f},               // one-kill: runs on, faster, unhurt
        {0, 5, false, 0, {5, 4, 3, 2, 1}, 0.0f},   // five strikes; the fifth fells both
        {1, 3, true, 7, {3, 1}, 0.0f},             // costs 2, then the 1 it had left
    };
    for (const Case& c : cases) {
        Flow().ClearStage();
        Enemy* enemy = MakeEnemy(c.enemyHp, {0, 0, 2});
        engine::Ref<Unit> unit(Soldier(c.level));
        Flow().StartGame();
        std::vector<std::uint64_t> seen{enemy->GetHP()};
        // Waiting for the enemy's fall alone could stop too early: a unit that survives has to be
        // running again before its state is compared.
        RunUntil(5.0f, [&] { return !enemy->IsActive() && (!Standing(unit) || unit->IsMove()); },
                 [&] {
                     // Sampled only while the enemy is active, so the strike that defeats it adds
                     // no entry.
                     if (enemy->IsActive() && enemy->GetHP() != seen.back()) seen.push_back(enemy->GetHP());
                 });
        EXPECT_FALSE(enemy->IsActive()) << c.level;
        EXPECT_EQ(seen, c.enemyHpSeen) << c.level;
        ASSERT_EQ(Standing(unit), c.unitStands) << c.level;
        if (c.unitStands) {
            EXPECT_EQ(unit->GetHp(), c.unitHpAfter);
            EXPECT_TRUE(unit->IsMove());
            EXPECT_FLOAT_EQ(unit->SpeedBonus(), c.speedBonus);
        }
    }
}

TEST_F(CombatTest, NineOneKillsReachTheTopSpeedAndAStopResetsIt) {
    // The ten stand at z = 2, 4 and so on up to 20, with the wall at 24. A level 0 unit deals 1,
    // so it runs through them and has to stop at the wall's 3.
    for (int i = 0; i < 10; ++i) MakeEnemy(1, {0, 0, 2.0f + 2.0f * static_cast<float>(i)});
    Enemy* wall = MakeEnemy(3, {0, 0, 24});
    engine::Ref<Unit> unit(Soldier(0));
    Flow().StartGame();

    std::vector<float> bonuses{0.0f};
    RunUntil(8.0f, [&] { return !Standing(unit) || !unit->IsMove(); }, [&] {
        if (Standing(unit) && unit->SpeedBonus() != bonuses.back()) bonuses.push_back(unit->SpeedBonus());
    });
    std::vector<float> expected{0.0f};
    float bonus = 0.0f;
    for (int i = 0; i < 10; ++i) {
        // Repeats the same float additions, so the comparison can be exact. The cap is tested
        // before a step is added: eight steps stay just under it, the ninth goes past it to 2.7
        // and the tenth adds nothing.
        if (bonus < Unit::kSpeedBonusCap) bonus += Unit::kSpeedBonusStep;
        if (bonus != expected.back()) expected.push_back(bonus);
    }
    expected.push_back(0.0f);  // stopped by the wall of 3
    EXPECT_EQ(bonuses, expected);
    EXPECT_LT(expected[8], 2.4f);  // eight in a row stay just below the cap
    EXPECT_FLOAT_EQ(expected[9], 2.7f);
    EXPECT_TRUE(wall->IsActive());
}

TEST_F(CombatTest, TheRunningUnitMovesAtItsSpeedAlongTheLaneOnly) {
    Unit* unit = Soldier(0, {1, 0, -2});
    Flow().StartGame();
    Step(60);
    EXPECT_NEAR(unit->GetTransform().Position().z, -2.0f + Define::UnitSpeed, 0.01f);
    EXPECT_EQ(unit->GetTransform().Position().x, 1.0f);
    EXPECT_EQ(Managers::UnitCon()->GetLeadUnit(), &unit->GetTransform());
}

TEST_F(CombatTest, TheCameraTakesTheNewLeadWhenTheFollowedUnitFalls) {
    // The lead has 5 hit points and deals 1, so it falls after five strikes while this enemy still
    // stands. The other unit runs beside it at x = 1.
    MakeEnemy(100, {0, 0, 2});
    engine::Ref<Unit> lead(Soldier(0, {0, 0, 0}));
    Unit* other = Soldier(0, {1, 0, -1});
    Flow().StartGame();
    EXPECT_EQ(Flow().FollowUnit(), &lead->GetTransform());
    RunUntil(5.0f, [&] { return !Standing(lead); }, [] {});
    ASSERT_FALSE(Standing(lead));
    EXPECT_EQ(Flow().FollowUnit(), &other->GetTransform());
}

TEST_F(CombatTest, ShieldAndLevelFollowTheHitPoints) {
    struct Case {
        std::uint64_t hp;
        int level;
    };
    // Level L covers the hit points above 2^L up to and including 2^(L+1), and 1 belongs to level
    // 0 as well. So 9 to 16 give level 3, and 17 gives 4.
    const std::vector<Case> cases = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}, {8, 2}, {9, 3},
                                     {16, 3}, {17, 4}, {32, 4}, {std::uint64_t{1} << 61, 60},
                                     {(std::uint64_t{1} << 62), 61}};
    for (const Case& c : cases) {
        Enemy* enemy = MakeEnemy(c.hp, {0, 0, 5});
        EXPECT_EQ(enemy->GetLevel(), c.level) << c.hp;
        auto* shield = enemy->GetTransform().GetChild(1)->GetGameObject().GetComponent<engine::MeshRenderer>();
        ASSERT_NE(shield->GetMesh(), nullptr) << c.hp;
        // Two levels share a mesh: 2 and 3 both show Shield_1. Level 61 gives 61 / 2 = 30, the
        // highest index reached here.
        const int index = std::min(c.level / 2, 30);
        EXPECT_EQ(shield->GetMesh()->Name(), "Shield_" + std::to_string(index)) << c.hp;
    }
    // Above 2^62 the level is left as it was.
    Enemy* enemy = Make<Enemy>("Enemy", {0, 0, 5});
    enemy->SetLevel(7);
    enemy->SetHP((std::uint64_t{1} << 62) + 1);
    enemy->CalcLevel();
    EXPECT_EQ(enemy->GetLevel(), 7);
}

TEST_F(CombatTest, AStrikeLowersTheBarAndItsColourAndTheLastOnePaysTheLevel) {
    Enemy* enemy = MakeEnemy(12, {0, 0, 5});
    EXPECT_FALSE(enemy->IsBarShown());
    const int coins = Managers::Data().GetCoin();
    enemy->Hit(8);
    EXPECT_EQ(enemy->GetHP(), 4u);
    EXPECT_TRUE(enemy->IsBarShown());
    EXPECT_FLOAT_EQ(enemy->Fill(), 4.0f / 12.0f);
    auto* fill = enemy->GetTransform().GetChild(2)->GetChild(0)->GetGameObject().GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(fill->color, GameManager::GetHPColor(0.33333334f));
    EXPECT_FLOAT_EQ(fill->GetTransform().LocalScale().x, 4.0f / 12.0f);
    enemy->Hit(8);
    EXPECT_FALSE(enemy->IsActive());
    EXPECT_EQ(Managers::Data().GetCoin(), coins + 4);  // level 3 pays 3 + 1

    // Damage equal to what is left defeats, in a strike and on contact.
    Enemy* even = MakeEnemy(6, {0, 0, 6});
    // IsOneKill does more than answer: when the damage is enough it also defeats the enemy, as the
    // inactive state after the second call shows.
    EXPECT_FALSE(even->IsOneKill(5));
    EXPECT_TRUE(even->IsOneKill(6));
    EXPECT_FALSE(even->IsActive());
}

TEST_F(CombatTest, TheBarColourRunsFromGreenToRed) {
    EXPECT_EQ(GameManager::GetHPColor(1.0f), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(GameManager::GetHPColor(0.5f), glm::vec4(1, 144.0f / 255.0f, 0, 1));
    EXPECT_EQ(GameManager::GetHPColor(0.7f), glm::vec4(180.0f / 255.0f, 1, 0, 1));
    EXPECT_EQ(GameManager::GetHPColor(0.0f), glm::vec4(1, 0, 0, 1));
    const glm::vec4 between = GameManager::GetHPColor(0.25f);
    EXPECT_FLOAT_EQ(between.g, 72.0f / 255.0f);
}

TEST_F(CombatTest, QuickStrikesShakeFromTheRestingPlaceWithoutDrift) {
    Enemy* enemy = MakeEnemy(100, {0, 0, 5});
    enemy->Hit(1);
    Step(2);
    EXPECT_NE(enemy->GetTransform().Position().z, 5.0f);
    // Lands while the first shake is still running. If the displaced position were taken as the
    // resting place, the enemy would not end at exactly 5.
    enemy->Hit(1);
    Step(30);
    EXPECT_EQ(enemy->GetTransform().Position().z, 5.0f);
}

TEST_F(CombatTest, ABusySparkMakesOneMoreAndAFinishedOneIsReused) {
    Enemy* enemy = MakeEnemy(100, {0, 0, 5});
    ParticleManager& particles = *Managers::Particle();
    enemy->Hit(1);
    EXPECT_EQ(particles.EffectCount(Define::EffectType::Spark), 1u);
    enemy->Hit(1);
    EXPECT_EQ(particles.EffectCount(Define::EffectType::Spark), 2u);
    // Gives both sparks time to finish. The count covers the effects made, not those playing, so
    // reusing one leaves it at 2.
    StepSeconds(1.0f);
    enemy->Hit(1);
    EXPECT_EQ(particles.EffectCount(Define::EffectType::Spark), 2u);
}

// A cage whose roll came out at `strength`.
Agent* CageOf(int level, int strength, const glm::vec3& position) {
    engine::GameObject* object = Managers::Resource().Instantiate("Agent", Managers::Stage()->StageRoot());
    object->GetTransform().SetPosition(position);
    Agent* cage = object->GetComponent<Agent>();
    cage->SetLevel(level);
    // Rolls again until the wanted strength comes up. The strength has to be one that EnemyInit
    // can give for this level, or the loop does not end.
    do {
        cage->EnemyInit();
    } while (cage->CageHP() != strength);
    return cage;
}

TEST_F(CombatTest, ThreeStrikesOpenACageAndTheFreedAllyRunsAtOnce) {
    engine::Random::Seed(3);
    // The opened cage is destroyed soon after, so it is held by a reference that never dangles.
    engine::Ref<Agent> cage(CageOf(2, 3, {0, 0, 2}));
    engine::Ref<Unit> striker(Soldier(0));
    Flow().StartGame();
    const auto opened = [&] { return !cage || !cage->IsActive(); };
    RunUntil(3.0f, opened, [] {});
    ASSERT_TRUE(opened());  // switched off the moment it opened
    EXPECT_EQ(striker->GetHp(), 5u - 3u);  // each strike cost the unit its damage
    const std::vector<Unit*> units = Managers::UnitCon()->Units();
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[1]->Level, 2);
    EXPECT_TRUE(units[1]->IsMove());
    // The run stopped on the frame the cage opened, so the ally still stands where the cage was.
    EXPECT_EQ(units[1]->GetTransform().Position(), glm::vec3(0, 0, 2));
    StepSeconds(0.5f);
    EXPECT_TRUE(striker->IsMove());  // its next animation event found the cage gone
    EXPECT_EQ(striker->TargetEnemy(), nullptr);
}

TEST_F(CombatTest, AStrongUnitOpensACageOnContact) {
    engine::Ref<Agent> cage(CageOf(4, 5, {0, 0, 2}));
    Unit* strong = Soldier(5);
    Flow().StartGame();
    Step(12);
    EXPECT_TRUE(!cage || !cage->IsActive());
    EXPECT_TRUE(strong->IsMove());
    // Level 5 starts with 5 * 32 = 160 hit points, and all are still there: opening a cage on
    // contact costs nothing.
    EXPECT_EQ(strong->GetHp(), 160u);
    EXPECT_EQ(Managers::UnitCon()->Count(), 2);
}

class BossTest : public CombatTest {
protected:
    // The boss lane of stage level 11, or of the level already set above it.
    Boss* BuildBoss() {
        // Clears the old lane first, so a test can build more than one boss. The new one is then
        // found by the name that the current BossLevel gives.
        Stage().ClearStage();
        Step();
        Flow().Level = std::max(Flow().Level, 11);
        LayOutBoard();
        BuildStage(Flow().Level, "B");
        return LaneObjects("Boss_" + std::to_string(Managers::Data().BossLevel))[0]->GetComponent<Boss>();
    }
};

TEST_F(BossTest, ANewBossIsSizedFromTheArmyAndKeepsItsWoundsAcrossARetryAndARestart) {
    DataManager& data = Managers::Data();
    data.UnitData[0] = 3;   // column 0: 40 + 20
    data.UnitData[5] = 2;
    data.UnitData[1] = 4;   // column 1: 80
    Boss* boss = BuildBoss();
    const std::uint64_t max = boss->GetMaxHP();
    // Column 1 is the stronger with 80 against 60, and the boss gets two or three times that, 160
    // or 240. Slot 5 counts towards column 0, so a row has five columns.
    EXPECT_TRUE(max == 160 || max == 240) << max;
    EXPECT_EQ(boss->GetHP(), max);
    EXPECT_EQ(CountLog("Boss HP = " + std::to_string(max)), 1);
    EXPECT_EQ(CountLog("Boss Max HP = " + std::to_string(max)), 1);

    boss->Hit(100);
    Flow().ResetStage();  // a failed attempt
    ASSERT_TRUE(StoredHas("BossHP"));
    EXPECT_EQ(StoredString("BossHP"), std::to_string(max - 100));
    EXPECT_EQ(StoredString("BossMaxHP"), std::to_string(max));

    Restart();
    Managers::Data();
    Boss* again = BuildBoss();
    EXPECT_EQ(again->GetHP(), max - 100);
    EXPECT_EQ(again->GetMaxHP(), max);
    EXPECT_FLOAT_EQ(again->Fill(), static_cast<float>(max - 100) / static_cast<float>(max));
}

TEST_F(BossTest, AStoredFightShowsItsBarAtTheStoredShare) {
    // Hit points are 64-bit and are stored as decimal text. With both keys present the boss takes
    // its values from them and not from the army, which is empty here.
    engine::Prefs::SetString("BossHP", "1000");
    engine::Prefs::SetString("BossMaxHP", "3000");
    Boss* boss = BuildBoss();
    EXPECT_EQ(boss->GetHP(), 1000u);
    EXPECT_FLOAT_EQ(boss->Fill(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(boss->GetTransform().GetChild(2)->GetChild(0)->LocalScale().x, 1.0f / 3.0f);
}

TEST_F(BossTest, TheDefeatingStrikeIsFreeAndTheDefeatIsCountedOnce) {
    engine::Prefs::SetString("BossHP", "10");
    engine::Prefs::SetString("BossMaxHP", "30");
    Boss* boss = BuildBoss();
    engine::Ref<Unit> unit(Soldier(2));  // damage 4, 20 hit points
    Flow().StartGame();
    RunUntil(5.0f, [&] { return !boss->IsActive(); }, [] {});
    ASSERT_FALSE(boss->IsActive());
    // An ordinary enemy would also have cost the 2 it had left, leaving the unit at 10. Here it
    // keeps 12.
    EXPECT_EQ(unit->GetHp(), 20u - 4 - 4);  // 10 -> 6 -> 2 cost 4 each; the last strike nothing
    DataManager& data = Managers::Data();
    EXPECT_EQ(data.BossLevel, 2);
    EXPECT_EQ(engine::Prefs::GetString("BossHP"), "0");
    EXPECT_EQ(engine::Prefs::GetInt("BossLevel"), 2);
    // The coins it paid are written with the record of its defeat.
    EXPECT_EQ(engine::Prefs::GetInt("Coin"), data.GetCoin());

    // A retry of the lane does not raise the boss again, nor does a restart
    // before the stage is won.
    Flow().ResetStage();
    EXPECT_FALSE(boss->IsActive());
    Flow().StartGame();
    StepSeconds(2.0f);
    EXPECT_EQ(data.BossLevel, 2);
    Restart();
    // This looks for Boss_2, since BossLevel went up with the defeat. The boss is built but stays
    // inactive, because the stored hit points of 0 mark this stage's boss as beaten.
    Boss* after = BuildBoss();
    EXPECT_FALSE(after->IsActive());
    EXPECT_EQ(StoredString("BossHP"), "0");
    Soldier(2);
    Flow().StartGame();
    StepSeconds(2.0f);
    EXPECT_EQ(Managers::Data().BossLevel, 2);

    // The next boss stage has a boss again.
    Flow().Level = 22;
    // BuildBoss keeps the level of 22, as it is above 11. On this later stage the stored 0 no
    // longer holds the boss back.
    Boss* next = BuildBoss();
    EXPECT_TRUE(next->IsActive());
}

TEST_F(BossTest, BossLevelSixStaysSix) {
    engine::Prefs::SetInt("BossLevel", 6);
    // Saved so that the restart finds it. The fixture emptied the army before the restart, so it
    // is emptied again afterwards.
    engine::Prefs::Save();
    Restart();
    Managers::Data().UnitData.fill(DataManager::kEmpty);
    Boss* boss = BuildBoss();
    EXPECT_EQ(boss->GetGameObject().Name(), "Boss_6");
    EXPECT_TRUE(boss->IsOneKill(0));  // an empty army makes a boss of 0
    EXPECT_EQ(Managers::Data().BossLevel, 6);
}

}  // namespace
}  // namespace game
