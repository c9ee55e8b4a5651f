/*
 * Checks the preference store as a map in two layers: writes and deletes collect as pending
 * changes, reads look at those first, and Save() merges them into the stored values. The first
 * tests follow changes along that path with plain calls; the later ones add a file and check what
 * survives Close() and a new Open(). Prefs is used without an object, so the calls of a test act
 * on one shared store.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <variant>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "tests/engine/fixtures/prefs_fixture.h"
#include "tests/engine/fixtures/temp_dir.h"

namespace engine {
namespace {

using PrefsStore = testing::PrefsTest;

TEST_F(PrefsStore, ReadsOfAbsentOrOtherTypedKeysReturnTheDefault) {
    Prefs::SetInt("i", 7);
    Prefs::SetFloat("f", 2.5f);
    Prefs::SetString("s", "text");

    EXPECT_EQ(Prefs::GetInt("i", -1), 7);
    EXPECT_EQ(Prefs::GetFloat("f", -1.0f), 2.5f);
    EXPECT_EQ(Prefs::GetString("s", "none"), "text");

    // A type change is a replacement, not a conversion.
    EXPECT_EQ(Prefs::GetInt("f", -1), -1);
    EXPECT_EQ(Prefs::GetInt("s", -1), -1);
    EXPECT_EQ(Prefs::GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(Prefs::GetString("i", "none"), "none");
    EXPECT_EQ(Prefs::GetInt("absent", 50), 50);
    EXPECT_EQ(Prefs::GetString("absent"), "");
    EXPECT_TRUE(Prefs::HasKey("f"));
    EXPECT_FALSE(Prefs::HasKey("absent"));

    Prefs::SetString("i", "now text");
    EXPECT_EQ(Prefs::GetInt("i", -1), -1);
    EXPECT_EQ(Prefs::GetString("i"), "now text");
}

TEST_F(PrefsStore, PendingWritesAreSeenAndMoveToStoredOnSave) {
    Prefs::SetInt("Coin", 50);
    Prefs::SetString("UnitData", "-3,0");
    ASSERT_TRUE(Prefs::Save());
    EXPECT_TRUE(Prefs::Pending().empty());

    Prefs::SetInt("Coin", 40);
    Prefs::DeleteKey("UnitData");
    EXPECT_EQ(Prefs::GetInt("Coin"), 40);
    EXPECT_FALSE(Prefs::HasKey("UnitData"));
    EXPECT_EQ(Prefs::Stored(), (std::map<std::string, PrefValue>{{"Coin", 50}, {"UnitData", std::string("-3,0")}}));
    // An empty optional marks a delete that is still to be flushed, which keeps it apart from a
    // key nobody touched.
    EXPECT_EQ(Prefs::Pending(), (std::map<std::string, std::optional<PrefValue>>{{"Coin", 40}, {"UnitData", std::nullopt}}));

    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(Prefs::Stored(), (std::map<std::string, PrefValue>{{"Coin", 40}}));
    EXPECT_TRUE(Prefs::Pending().empty());
}

TEST_F(PrefsStore, DeleteAllHidesEverythingAndKeepsLaterWrites) {
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    ASSERT_TRUE(Prefs::Save());

    Prefs::SetInt("c", 3);
    Prefs::DeleteAll();
    Prefs::SetInt("d", 4);
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_FALSE(Prefs::HasKey("c"));
    EXPECT_EQ(Prefs::GetInt("d"), 4);
    // Stored keys need a delete marker until the next flush. "c" was never stored, so DeleteAll()
    // just drops its pending write, while "d" came later and stays.
    EXPECT_EQ(Prefs::Pending(),
              (std::map<std::string, std::optional<PrefValue>>{{"a", std::nullopt}, {"b", std::nullopt}, {"d", 4}}));

    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(Prefs::Stored(), (std::map<std::string, PrefValue>{{"d", 4}}));
}

TEST_F(PrefsStore, FlushedValuesSurviveReopeningExactly) {
    testing::TempDir dir;
    const auto file = dir / "data/prefs.db";  // the folder is made on demand
    ASSERT_TRUE(Prefs::Open(file));
    EXPECT_TRUE(Prefs::IsOpen());
    Prefs::SetInt("max", 2147483647);
    // 2147483648 does not fit an int, so the smallest int is written as a subtraction.
    Prefs::SetInt("min", -2147483647 - 1);
    Prefs::SetFloat("third", 1.0f / 3.0f);
    // The length of 10 is given because the text has a zero byte, at which a plain C string would
    // end.
    Prefs::SetString("text", std::string("a,\"b\"\n\xc3\xa9\0z", 10));
    Prefs::SetString("empty", "");
    ASSERT_TRUE(Prefs::Save());
    Prefs::SetInt("max", 1);
    // Set and deleted between two flushes, so this key must be absent after reopening.
    Prefs::SetInt("gone", 1);
    Prefs::DeleteKey("gone");
    ASSERT_TRUE(Prefs::Save());
    Prefs::Close();
    EXPECT_FALSE(Prefs::IsOpen());
    // Close() also empties memory: "max" was flushed, yet cannot be read until the file is open
    // again.
    EXPECT_FALSE(Prefs::HasKey("max"));

    ASSERT_TRUE(Prefs::Open(file));
    EXPECT_EQ(Prefs::Stored(), (std::map<std::string, PrefValue>{
                                   {"empty", std::string()},
                                   {"max", 1},
                                   {"min", -2147483647 - 1},
                                   {"third", 1.0f / 3.0f},
                                   {"text", std::string("a,\"b\"\n\xc3\xa9\0z", 10)},
                               }));
    EXPECT_TRUE(Prefs::Pending().empty());
}

TEST_F(PrefsStore, CloseFlushesAndDeleteAllReachesTheFile) {
    testing::TempDir dir;
    const auto file = dir / "prefs.db";
    ASSERT_TRUE(Prefs::Open(file));
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    Prefs::Close();

    ASSERT_TRUE(Prefs::Open(file));
    EXPECT_EQ(Prefs::GetInt("b"), 2);
    Prefs::DeleteAll();
    Prefs::SetString("c", "kept");
    Prefs::Close();
    // Counts directory entries: a journal left beside the store would make it 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << "one file at rest";

    ASSERT_TRUE(Prefs::Open(file));
    EXPECT_EQ(Prefs::Stored(), (std::map<std::string, PrefValue>{{"c", std::string("kept")}}));
}

TEST_F(PrefsStore, WritesMadeBeforeOpenArePendingOntoTheFile) {
    testing::TempDir dir;
    const auto file = dir / "prefs.db";
    ASSERT_TRUE(Prefs::Open(file));
    Prefs::SetInt("onDisk", 1);
    Prefs::Close();

    Prefs::SetInt("early", 5);
    // With no file open, Save() succeeds in memory only. Open() then treats the saved "early" and
    // the unsaved "onDisk" alike, as pending over the file's values, so the 1 on disk stays stored
    // and the 2 waits for a flush.
    ASSERT_TRUE(Prefs::Save());
    Prefs::SetInt("onDisk", 2);
    ASSERT_TRUE(Prefs::Open(file));
    EXPECT_EQ(Prefs::Stored(), (std::map<std::string, PrefValue>{{"onDisk", 1}}));
    EXPECT_EQ(Prefs::Pending(), (std::map<std::string, std::optional<PrefValue>>{{"early", 5}, {"onDisk", 2}}));
}

TEST_F(PrefsStore, OpenFailsCleanlyWhereNoFileCanBeMade) {
    testing::TempDir dir;
    const auto blocker = dir / "not-a-folder";
    { std::FILE* f = std::fopen(blocker.c_str(), "w"); ASSERT_NE(f, nullptr); std::fclose(f); }

    const std::size_t mark = Log::Count();
    // The parent of this path is a regular file, so the folder cannot be made.
    EXPECT_FALSE(Prefs::Open(blocker / "prefs.db"));
    EXPECT_FALSE(Prefs::IsOpen());
    EXPECT_TRUE(Log::Contains("Cannot open the preference store"));
    EXPECT_GT(Log::Count(), mark);

    // After a failed open the store goes on working in memory, and Save() still reports success.
    Prefs::SetInt("still", 1);
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(Prefs::GetInt("still"), 1);
}

}  // namespace
}  // namespace engine
