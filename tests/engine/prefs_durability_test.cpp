#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "tests/engine/fixtures/prefs_fixture.h"
#include "tests/engine/fixtures/temp_dir.h"

namespace engine {
namespace {

using PrefsDurability = testing::PrefsTest;

// Runs `body` in a forked child that must end by SIGKILL; the parent's store
// is closed, so the child starts from a copy holding no file.
template <class Body>
void RunKilledChild(Body body) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        body();
        _exit(0);  // reaching here means the child failed to kill itself
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
}

TEST_F(PrefsDurability, AKillKeepsWhatWasFlushedAndLosesOnlyTheRest) {
    testing::TempDir dir;
    const auto file = dir / "prefs.db";
    ASSERT_TRUE(Prefs::Open(file));
    Prefs::SetString("UnitData", "-3,-3,0");
    Prefs::SetInt("Level", 3);
    ASSERT_TRUE(Prefs::Save());
    Prefs::Close();

    RunKilledChild([&] {
        if (!Prefs::Open(file)) _exit(2);
        Prefs::SetInt("Coin", 70);
        Prefs::SetFloat("Volume", 0.25f);
        if (!Prefs::Save()) _exit(3);
        Prefs::SetInt("Coin", 10);       // unflushed change
        Prefs::DeleteKey("Level");       // unflushed delete
        Prefs::SetInt("HighLevel", 4);   // unflushed new key
        raise(SIGKILL);
    });

    ASSERT_TRUE(Prefs::Open(file));
    EXPECT_EQ(Prefs::Stored(), (std::map<std::string, PrefValue>{
                                   {"Coin", 70},
                                   {"Level", 3},
                                   {"UnitData", std::string("-3,-3,0")},
                                   {"Volume", 0.25f},
                               }));
}

// Kills a writer at an arbitrary point of its flush loop: the file must open
// as a store and hold one whole flush, at least the last one acknowledged.
TEST_F(PrefsDurability, AKillDuringFlushesLeavesOneWholeFlush) {
    testing::TempDir dir;
    const auto file = dir / "prefs.db";
    for (int attempt = 0; attempt < 5; ++attempt) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            if (!Prefs::Open(file)) _exit(2);
            for (int i = Prefs::GetInt("round") + 1;; ++i) {
                Prefs::SetInt("round", i);
                Prefs::SetString("copy", std::to_string(i));
                for (int k = 0; k < 20; ++k) Prefs::SetInt("k" + std::to_string(k), i);
                if (!Prefs::Save()) _exit(3);
                if (write(pipeFds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
            }
        }
        close(pipeFds[1]);
        int acknowledged = 0;
        for (int reads = 0; reads < 3 + attempt * 7; ++reads) {
            ASSERT_EQ(read(pipeFds[0], &acknowledged, sizeof acknowledged), static_cast<ssize_t>(sizeof acknowledged));
        }
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status));

        const std::size_t mark = Log::Count();
        ASSERT_TRUE(Prefs::Open(file));
        EXPECT_FALSE(Log::Contains("moved aside")) << "attempt " << attempt;
        EXPECT_EQ(Log::Count(), mark + 1) << "only the opened line";
        const int round = Prefs::GetInt("round");
        EXPECT_GE(round, acknowledged);
        EXPECT_EQ(Prefs::GetString("copy"), std::to_string(round));
        for (int k = 0; k < 20; ++k) EXPECT_EQ(Prefs::GetInt("k" + std::to_string(k)), round) << k;
        Prefs::Close();
    }
}

}  // namespace
}  // namespace engine
