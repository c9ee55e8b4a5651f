/*
 * Plays simulated players inside the test process and checks the rows, findings and outcome they
 * produce. Play() hands PlayPlayer two sinks that collect into a Played, which the tests then
 * compare with the stored preferences or with a second play. Findings are provoked with policies
 * written for the purpose, or with a hook that changes the store while the game is closed. The
 * last test puts two players on threads of their own, each with its own engine runtime.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/prefs/prefs.h"
#include "game/core/managers.h"
#include "game/data/data_manager.h"
#include "lab/attempt_table.h"
#include "lab/sim_player.h"
#include "tests/app/game_process.h"

namespace lab {
namespace {

using app::testing::TempDir;

// The outcome is what PlayPlayer returns at the end; rows and findings arrive during play and
// stand in the order they were reported.
struct Played {
    PlayerOutcome outcome;
    std::vector<AttemptRow> rows;
    std::vector<Finding> findings;
};

// With no policy passed, the player goes by the name in setup.policy. A test's own policy is
// passed as an object.
Played Play(PlayerSetup setup, std::unique_ptr<Policy> policy = nullptr) {
    Played played;
    // The sinks write into `played` by reference, so it has to exist before the play starts and
    // outlive it.
    const PlayerSinks sinks{.attempt = [&](const AttemptRow& row) { played.rows.push_back(row); },
                            .finding = [&](const Finding& finding) { played.findings.push_back(finding); }};
    played.outcome = PlayPlayer(setup, sinks, std::move(policy));
    return played;
}

TEST(SimulatedPlayer, PlaysAFreshInstallThroughTheTutorialAndKeepsItsProgressOverRestarts) {
    TempDir dir;
    // A restart after every stage won: each must give back what was there.
    const Played played = Play({.policy = "greedy", .seed = 3, .dataDir = dir.Path(), .stages = 4, .restartEvery = 1});
    EXPECT_EQ(played.outcome.stopped, "stages");
    EXPECT_EQ(played.outcome.stageReached, 4);
    // front() is evaluated only when the check fails, and then there is a finding to show; on an
    // empty list it is not called.
    EXPECT_TRUE(played.findings.empty()) << played.findings.front().kind << ": " << played.findings.front().detail;
    ASSERT_EQ(static_cast<int>(played.rows.size()), played.outcome.attempts);

    // Stages in order, each attempt numbered within its stage, the last of each won.
    std::map<int, int> tries;
    double clock = 0;
    for (const AttemptRow& row : played.rows) {
        // The counter of a stage starts at 0, so its first row must say attempt 1, the next 2, and
        // so on without gaps.
        EXPECT_EQ(row.attempt, ++tries[row.stage]);
        EXPECT_TRUE(row.result == "won" || row.result == "lost") << row.result;
        EXPECT_GT(row.seconds, 0);
        // playSeconds runs on over the whole play. After 40 seconds, an attempt of 25 must end at
        // 64.99 or later; the 0.01 allows for rounding.
        EXPECT_GE(row.playSeconds, clock + row.seconds - 0.01);
        clock = row.playSeconds;
        EXPECT_FALSE(row.army.empty());
        EXPECT_GT(row.enemies, 0);
    }
    EXPECT_EQ(tries.size(), 4u);
    // Written as i + 1 < size because size - 1 would wrap round on an empty list.
    for (std::size_t i = 0; i + 1 < played.rows.size(); ++i) {
        const bool stageChanges = played.rows[i + 1].stage != played.rows[i].stage;
        // Checked both ways: a win must lead to another stage and a loss must not. The last row
        // has no successor, so it gets its own check below.
        EXPECT_EQ(stageChanges, played.rows[i].result == "won") << i;
    }
    EXPECT_EQ(played.rows.back().result, "won");
    // The tutorial was passed: it is stored as finished.
    ASSERT_TRUE(engine::Prefs::Open(dir.Path() / "prefs.sqlite"));
    EXPECT_EQ(engine::Prefs::GetInt("Tutorial_Done", 0), 2);
}

TEST(SimulatedPlayer, TheHumanBuildsTheCampInTheLobbyAndItSurvivesTheRestarts) {
    TempDir dir;
    const auto store = dir.Path() / "start.json";
    // Thirty wood banked finish the first camp (twenty) in the first lobby.
    std::ofstream(store) << R"({"Level": 5, "Tutorial_Done": 2, "Coin": 300, "WoodCount": 30,)"
                         << R"( "UnitData": "2,2,1,-3,-3,-3,-3,-3,-3,-3"})";
    const Played played = Play({.policy = "human", .seed = 4, .dataDir = dir.Path() / "data", .startStore = store,
                                .stages = 8, .restartEvery = 1});
    EXPECT_EQ(played.outcome.stopped, "stages");
    EXPECT_TRUE(played.findings.empty()) << played.findings.front().kind << ": " << played.findings.front().detail;
    ASSERT_FALSE(played.rows.empty());
    // Wood already spent when the first attempt begins shows that the camp was fed in the lobby
    // before it.
    EXPECT_LT(played.rows.front().woodBefore, 30);
    ASSERT_TRUE(engine::Prefs::Open(dir.Path() / "data" / "prefs.sqlite"));
    // The default of 0 makes a camp level that was never stored fail the check.
    EXPECT_GE(engine::Prefs::GetInt("CampLevel", 0), 1);
    engine::Prefs::Close();
}

TEST(SimulatedPlayer, TheSamePlayerPlaysTheSameGame) {
    // Two directories, because the second play would otherwise go on from the progress of the
    // first.
    TempDir first, second;
    const Played a = Play({.policy = "human", .seed = 11, .dataDir = first.Path(), .stages = 3});
    const Played b = Play({.policy = "human", .seed = 11, .dataDir = second.Path(), .stages = 3});
    ASSERT_EQ(a.rows.size(), b.rows.size());
    // Equal frame counts catch a difference in timing that the coins alone might not show.
    EXPECT_EQ(a.outcome.frames, b.outcome.frames);
    for (std::size_t i = 0; i < a.rows.size(); ++i) EXPECT_EQ(a.rows[i].coinsAfter, b.rows[i].coinsAfter) << i;
}

// Looks on and never touches: the game waits for a finger forever.
class Bystander final : public Policy {
public:
    std::string_view Name() const override { return "bystander"; }
    Action Decide(const Observation&, Rng&) const override { return Action::Wait(); }
};

TEST(SimulatedPlayer, AGameThatNoTouchMovesOnIsFlaggedAsASoftLock) {
    TempDir dir;
    // Lowers the bound on a still game to 30 seconds. The play must then end before 40, so the
    // flag has to come soon after the bound is passed.
    const Played played = Play({.policy = "bystander", .dataDir = dir.Path(), .stallBounds = {.stillSeconds = 30}},
                               std::make_unique<Bystander>());
    EXPECT_EQ(played.outcome.stopped, "soft-lock");
    ASSERT_EQ(played.findings.size(), 1u);
    EXPECT_EQ(played.findings[0].kind, "soft-lock");
    EXPECT_NE(played.findings[0].detail.find("no touch has moved the game on"), std::string::npos);
    // The detail names a button that was there to be touched.
    EXPECT_NE(played.findings[0].detail.find("SpawnBtn"), std::string::npos) << played.findings[0].detail;
    EXPECT_LT(played.outcome.playSeconds, 40);
}

TEST(SimulatedPlayer, ProgressLostWhileTheGameWasClosedIsFlaggedWithWhatWentMissing) {
    TempDir dir;
    // What a store that dropped its last writes would give back.
    const auto dropCoins = [&] {
        // Runs while the game is closed, so it opens the store itself and closes it again before
        // the game comes back. A failed ASSERT leaves only this lambda, not the test.
        ASSERT_TRUE(engine::Prefs::Open(dir.Path() / "prefs.sqlite"));
        engine::Prefs::DeleteKey("Coin");
        engine::Prefs::DeleteKey("Level");
        ASSERT_TRUE(engine::Prefs::Save());
        engine::Prefs::Close();
    };
    // With the level deleted at every restart, the second stage may never be reached; maxAttempts
    // ends the play all the same.
    const Played played =
        Play({.policy = "watcher", .dataDir = dir.Path(), .stages = 2, .maxAttempts = 4, .restartEvery = 1,
              .whileQuit = dropCoins});
    ASSERT_FALSE(played.findings.empty());
    EXPECT_EQ(played.findings[0].kind, "progress-lost");
    EXPECT_EQ(played.findings[0].stage, 0);  // where the restart put the player
    EXPECT_NE(played.findings[0].detail.find("stage level 1 -> 0"), std::string::npos) << played.findings[0].detail;
    EXPECT_NE(played.findings[0].detail.find("coins"), std::string::npos) << played.findings[0].detail;
}

// Plays as the greedy merger; on the first merge phase after a stage won it
// writes a unit into the save's board data that the board does not show, and
// then looks on for a while, so that nothing else changes the board.
class PhantomWriter final : public Policy {
public:
    std::string_view Name() const override { return "phantom"; }
    Action Decide(const Observation& seen, Rng& rng) const override {
        // Counts down the looks after the write, before anything else is considered, so the greedy
        // policy cannot touch the board in between.
        if (_looksLeft > 0) {
            --_looksLeft;
            return Action::Wait();
        }
        // Waits for a board at rest, with no run and no merge going on and at least one stage won.
        const bool quiet = !seen.playing && !seen.merging && seen.Has("StartBtn") && seen.level >= 1;
        if (!_written && quiet && seen.board.back() == Observation::kEmpty) {
            // Goes to the saved data alone and leaves the board on screen as it was. The last cell
            // is used only when the board shows it empty, so the save then claims a unit where
            // none is seen.
            game::Managers::Data().SetUnitData(static_cast<int>(seen.board.size()) - 1, 9);
            _written = true;
            _looksLeft = 60;
            return Action::Wait();
        }
        return _greedy->Decide(seen, rng);
    }

private:
    std::unique_ptr<Policy> _greedy = MakePolicy("greedy");
    // Decide() is const, so what the policy remembers between calls has to be mutable.
    mutable bool _written = false;
    mutable int _looksLeft = 0;
};

TEST(SimulatedPlayer, ASavedBoardThatIsNotTheBoardShownIsFlaggedOnce) {
    TempDir dir;
    const Played played =
        Play({.policy = "phantom", .dataDir = dir.Path(), .stages = 3}, std::make_unique<PhantomWriter>());
    // The mismatch lasts over many looks but must be reported a single time.
    ASSERT_EQ(played.findings.size(), 1u);
    EXPECT_EQ(played.findings[0].kind, "board-mismatch");
    EXPECT_NE(played.findings[0].detail.find("but the save holds"), std::string::npos) << played.findings[0].detail;
    // The comma belongs to the listing of the cells: the unit written is the last one, so it
    // follows a separator.
    EXPECT_NE(played.findings[0].detail.find(",9"), std::string::npos) << played.findings[0].detail;
}

// Whole games, services and sandbox ad network included, each on a thread
// with its own engine runtime, play as each does alone.
TEST(SimulatedPlayer, PlayersOnTwoThreadsPlayAsEachAlone) {
    TempDir dir;
    // The runtime is made on the thread that calls this and lives until Play() has returned.
    // Separate directories keep the players' stores apart.
    const auto play = [&](const std::string& policy, std::uint64_t seed, const std::string& name) {
        engine::OwnRuntime runtime;
        return Play({.policy = policy, .seed = seed, .dataDir = dir.Path() / name, .stages = 6, .restartEvery = 2});
    };
    // Compares the rows as the text written for them, so a difference in any written column
    // counts.
    const auto lines = [](const Played& played) {
        std::vector<std::string> out;
        for (const AttemptRow& row : played.rows) out.push_back(AttemptLine(row));
        return out;
    };
    const auto aloneA = lines(play("watcher", 11, "alone-a"));
    const auto aloneB = lines(play("human", 12, "alone-b"));
    ASSERT_FALSE(aloneA.empty());
    // If both players gave the same rows, a mix-up between the threads would go unnoticed.
    ASSERT_NE(aloneA, aloneB);
    std::vector<std::string> a, b;
    // Each thread fills only its own vector, and both are read after the joins, so no lock is
    // needed.
    std::thread first([&] { a = lines(play("watcher", 11, "together-a")); });
    std::thread second([&] { b = lines(play("human", 12, "together-b")); });
    first.join();
    second.join();
    EXPECT_EQ(a, aloneA);
    EXPECT_EQ(b, aloneB);
}

}  // namespace
}  // namespace lab
