/*
 * Checks that the random generator, prefs, log, resources and screen keep their state in the
 * runtime current on the calling thread, not in globals. OwnRuntime puts a new runtime in place
 * for its scope and gives the earlier one back at the end, while RuntimeScope lends an existing
 * one to another thread. Lending does not make the borrower the main thread, and some entries
 * insist on that thread.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/contract.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/prefs/prefs.h"
#include "engine/resource/resources.h"
#include "tests/support/off_main_thread.h"

namespace engine {
namespace {

// Plain copies, so they can be compared after the runtime they came from is gone.
struct Sample {
    std::vector<int> draws;
    int storedKey = 0;
    bool sawOtherLine = false;
    bool knowsOtherTemplate = false;
    int screenWidth = 0;
};

// What one game leaves in its runtime, and what it sees of the other's.
Sample UseRuntime(int seed, const std::string& mine, const std::string& other) {
    Random::Seed(static_cast<std::uint64_t>(seed));
    Prefs::SetInt("key", seed);
    Log::Info(mine);
    Resources::RegisterTemplate({mine, false, [](GameObject&) {}});
    Screen::SetSize(seed, seed);
    Sample sample;
    for (int i = 0; i < 1000; ++i) sample.draws.push_back(Random::Range(0, 1 << 30));
    // Both games use the same key name, so a shared store could return the other game's seed here.
    sample.storedKey = Prefs::GetInt("key");
    sample.sawOtherLine = Log::Contains(other);
    sample.knowsOtherTemplate = Resources::Load<Template>(other) != nullptr;
    sample.screenWidth = Screen::Width();
    return sample;
}

// The thread is joined before returning, so its references to the locals and arguments stay valid.
// Run with no other game beside it, it gives the reference result.
Sample OnOwnThread(int seed, const std::string& mine, const std::string& other) {
    Sample sample;
    std::thread([&] {
        OwnRuntime runtime;
        sample = UseRuntime(seed, mine, other);
    }).join();
    return sample;
}

TEST(Runtime, GamesOnTwoThreadsKeepToTheirOwnState) {
    const Sample aloneA = OnOwnThread(11, "game a", "game b");
    const Sample aloneB = OnOwnThread(22, "game b", "game a");

    Sample a;
    Sample b;
    std::thread first([&] {
        OwnRuntime runtime;
        a = UseRuntime(11, "game a", "game b");
    });
    std::thread second([&] {
        OwnRuntime runtime;
        b = UseRuntime(22, "game b", "game a");
    });
    first.join();
    second.join();

    // Running side by side must give the same results as running alone.
    for (const auto& [side, alone] : {std::pair{a, aloneA}, std::pair{b, aloneB}}) {
        EXPECT_EQ(side.draws, alone.draws);
        EXPECT_FALSE(side.sawOtherLine);
        EXPECT_FALSE(side.knowsOtherTemplate);
        EXPECT_EQ(side.storedKey, alone.storedKey);
        EXPECT_EQ(side.screenWidth, alone.screenWidth);
    }
    // The seeds differ, so the draws must too. Otherwise the equal draws above would prove little.
    EXPECT_NE(a.draws, b.draws);
}

TEST(Runtime, AFreshRuntimeHasNothingOfTheOneBefore) {
    // Drawn before any seeding, so it is the first value of an untouched generator, which the next
    // runtime has to repeat.
    const int fresh = Random::Range(0, 1 << 30);
    Random::Seed(5);
    Prefs::SetString("left", "behind");
    Log::Info("left behind");
    Resources::RegisterTemplate({"left behind", false, [](GameObject&) {}});
    Screen::SetSize(3, 4);
    {
        OwnRuntime next;
        EXPECT_EQ(Random::Range(0, 1 << 30), fresh);
        EXPECT_FALSE(Prefs::HasKey("left"));
        EXPECT_EQ(Log::Count(), 0u);
        EXPECT_EQ(Resources::Load<Template>("left behind"), nullptr);
        EXPECT_NE(Screen::Width(), 3);
    }
    // The runtime before is current again, as it was left.
    EXPECT_TRUE(Prefs::HasKey("left"));
    EXPECT_TRUE(Log::Contains("left behind"));
}

TEST(Runtime, AWorkerWithItsGamesRuntimeLogsIntoThatLog) {
    Runtime& game = Runtime::Current();
    std::thread([&] {
        RuntimeScope scope(game);
        Log::Info("from the worker");
        EXPECT_FALSE(Runtime::OnMainThread());
    }).join();
    EXPECT_TRUE(Log::Contains("from the worker"));
    EXPECT_TRUE(Runtime::OnMainThread());
}

TEST(RuntimeDeathTest, TheEngineWithoutARuntimeBreaksAContract) {
    // The new thread has no runtime, although the thread that starts it does: a runtime is not
    // inherited.
    EXPECT_DEATH(std::thread([] { Random::Value(); }).join(),
                 "contract broken: the engine is used on a thread with a runtime current");
}

#if ENGINE_DEBUG_CONTRACTS
// Logging works from a thread that borrows the runtime, but these calls are bound to the main
// thread.
TEST(RuntimeDeathTest, MainThreadEntriesUsedFromAnotherThreadAbort) {
    const struct {
        const char* name;
        std::function<void()> use;
        const char* what;
    } cases[] = {
        {"prefs", [] { Prefs::SetInt("key", 1); }, "Prefs calls"},
        {"resources", [] { Resources::Load<JsonAsset>("settings"); }, "Resources calls"},
        {"audio", [] { Audio::Backend(); }, "audio backends"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::ExpectAbortsOffTheMainThread(c.use, c.what);
    }
}
#endif

}  // namespace
}  // namespace engine
