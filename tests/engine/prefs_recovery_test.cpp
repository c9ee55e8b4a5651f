/*
 * Puts the preference store in front of files it cannot simply use: damaged, foreign, unreadable,
 * read-only, locked, or not regular files at all. Each test prepares a file in a temporary folder,
 * opens it through the static Prefs calls, then compares the result with the log and with what
 * lies on disk. The helpers that write raw bytes or SQL work behind the store's back, so they run
 * while it is closed. The values seen through Prefs split into those on disk (Stored) and those
 * waiting for a flush (Pending).
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "tests/engine/fixtures/file_modes.h"
#include "tests/engine/fixtures/prefs_fixture.h"
#include "tests/engine/fixtures/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using PrefsRecovery = testing::PrefsTest;

// Opening for both reading and writing keeps the bytes already there, so a range in the middle can
// be replaced. That mode fails when the file does not exist, and the second open, for writing
// only, then creates it.
void WriteBytes(const fs::path& file, const std::string& bytes, std::streamoff at = 0) {
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    if (!out) out.open(file, std::ios::binary | std::ios::out);
    out.seekp(at);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as an empty string, so comparing with non-empty text also
// proves that the file exists.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Goes straight to SQLite, past Prefs. sqlite3_open creates a missing file, so this makes a
// foreign database as well as adding rows to an existing store. A failed ASSERT returns from this
// helper only, not from the calling test.
void MakeSqlite(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// A store of ours whose b-tree pages were then overwritten.
void MakeCorruptStore(const fs::path& file) {
    ASSERT_TRUE(Prefs::Open(file));
    // 400 values of 40 characters are 16000 bytes before keys and page overhead, which makes the
    // file span several pages.
    for (int i = 0; i < 400; ++i) Prefs::SetString("key" + std::to_string(i), std::string(40, 'x'));
    ASSERT_TRUE(Prefs::Save());
    Prefs::Close();
    // The overwrite covers bytes 4096 to 12287. A file longer than 16384 bytes keeps its start,
    // with the SQLite header, and its tail, so it still looks like a database until its pages are
    // read.
    ASSERT_GT(fs::file_size(file), 16384u);
    WriteBytes(file, std::string(8192, '\x5a'), 4096);
}

// The bytes follow from the index alone (13, then 151, and so on), so a second call gives the same
// string to compare a file with.
std::string Garbage() {
    std::string bytes;
    for (int i = 0; i < 3000; ++i) bytes.push_back(static_cast<char>((i * 7919 + 13) % 251));
    return bytes;
}

TEST_F(PrefsRecovery, AnUnusableFileIsMovedAsideAndTheStoreStartsFresh) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        bool sqlite;  // SQLite itself owns (and may discard) a journal beside it
    };
    const std::vector<Case> cases = {
        {"garbage bytes", [](const fs::path& f) { WriteBytes(f, Garbage()); }, false},
        {"a JSON file", [](const fs::path& f) { WriteBytes(f, "{\"Coin\": 50}\n"); }, false},
        {"another SQLite database", [](const fs::path& f) { MakeSqlite(f, "CREATE TABLE scores (n INTEGER);"); }, true},
        {"a store with damaged pages", [](const fs::path& f) { MakeCorruptStore(f); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempDir dir;
        const fs::path file = dir / "prefs.db";
        c.make(file);
        // Taken before Open, because the file moved aside must match it byte for byte.
        const std::string original = ReadBytes(file);
        // SQLite looks for a rollback journal under exactly this name, so one left behind would be
        // taken as belonging to the fresh store.
        WriteBytes(dir / "prefs.db-journal", "stale journal of the damaged file");
        // Occupies the first aside name: the move has to go on to number 2 and must not overwrite
        // this file.
        WriteBytes(dir / "prefs.db.damaged-1", "an earlier casualty");

        const std::size_t mark = Log::Count();
        ASSERT_TRUE(Prefs::Open(file));
        const auto lines = Log::Since(mark);
        ASSERT_FALSE(lines.empty());
        // The first line logged after the mark has to be the error about the move, ahead of
        // anything said about the fresh store.
        EXPECT_EQ(lines[0].severity, Severity::Error);
        EXPECT_NE(lines[0].text.find("moved aside to " + (dir / "prefs.db.damaged-2").string()), std::string::npos)
            << lines[0].text;

        EXPECT_EQ(ReadBytes(dir / "prefs.db.damaged-1"), "an earlier casualty");
        const fs::path aside = dir / "prefs.db.damaged-2";
        EXPECT_EQ(ReadBytes(aside), original);
        if (!c.sqlite) {
            EXPECT_EQ(ReadBytes(dir / "prefs.db.damaged-2-journal"), "stale journal of the damaged file");
        }
        EXPECT_FALSE(fs::exists(dir / "prefs.db-journal"));

        EXPECT_TRUE(Prefs::Stored().empty());
        // An empty store is not enough: it must also take a value, flush it and give it back after
        // a reopen.
        Prefs::SetInt("Coin", 50);
        ASSERT_TRUE(Prefs::Save());
        Prefs::Close();
        ASSERT_TRUE(Prefs::Open(file));
        EXPECT_EQ(Prefs::GetInt("Coin"), 50);
        Prefs::Close();
    }
}

// Not a store, and not damage either: a link (the game would write through
// it) or anything else but a regular file is the user's to remove. Open
// refuses it, naming it, and leaves it and whatever it points at alone.
TEST_F(PrefsRecovery, AnythingButARegularFileIsLeftWhereItIs) {
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* reason;
    } cases[] = {
        {"a folder", [](const fs::path& f) { fs::create_directory(f); WriteBytes(f / "inside", "x"); }, "it is a folder"},
        {"a symlink loop", [](const fs::path& f) { fs::create_symlink(f.filename(), f); }, "it is a symbolic link"},
        {"a link to a store", [](const fs::path& f) {
             ASSERT_TRUE(Prefs::Open(f.parent_path() / "elsewhere.db"));
             Prefs::SetInt("Coin", 7);
             // There is no Save before this, so the value 7 checked at the end of the loop reaches
             // the disk through Close.
             Prefs::Close();
             fs::create_symlink("elsewhere.db", f);
         }, "it is a symbolic link"},
        {"a named pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, "it is a named pipe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempDir dir;
        const fs::path file = dir / "prefs.db";
        c.make(file);
        // symlink_status looks at the link itself. Following it would fail on the loop and would
        // report the target's type for the link to a store.
        const auto kind = fs::symlink_status(file).type();

        EXPECT_FALSE(Prefs::Open(file));
        EXPECT_FALSE(Prefs::IsOpen());
        EXPECT_TRUE(Log::Contains(file.string() + ": " + c.reason)) << c.reason;
        EXPECT_EQ(fs::symlink_status(file).type(), kind);
        // Asked through symlink_status so that a moved link counts even when it points at nothing.
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "prefs.db.damaged-1")));
        // Only the case with a link to a store makes this file. Its content shows that Open did
        // not write through the link.
        if (fs::exists(dir / "elsewhere.db")) {
            ASSERT_TRUE(Prefs::Open(dir / "elsewhere.db"));
            EXPECT_EQ(Prefs::Stored(), (std::map<std::string, PrefValue>{{"Coin", 7}}));
            Prefs::Close();
        }
    }
}

// Links above the store's folder are followed: the store there is found
// and kept, not taken for damage.
TEST_F(PrefsRecovery, AStoreReachedThroughALinkedFolderIsKept) {
    testing::TempDir dir;
    fs::create_directory(dir / "real");
    fs::create_directory_symlink(dir / "real", dir / "linked");
    const fs::path file = dir / "linked" / "prefs.db";
    ASSERT_TRUE(Prefs::Open(file));
    Prefs::SetInt("Coin", 5);
    Prefs::Close();

    ASSERT_TRUE(Prefs::Open(file));
    EXPECT_EQ(Prefs::GetInt("Coin"), 5);
    // Looked up in the real folder, where a file moved aside through the link would end up.
    EXPECT_FALSE(fs::exists(dir / "real" / "prefs.db.damaged-1"));
}

TEST_F(PrefsRecovery, AnUnusableFileThatCannotBeMovedIsLeftUntouched) {
    testing::TempDir dir;
    // No room in the name for the aside suffix: the rename must fail.
    const fs::path file = dir / std::string(250, 'p');
    // 250 characters and a suffix such as ".damaged-1" make 260, over the 255 bytes that common
    // file systems allow for a name.
    WriteBytes(file, Garbage());

    EXPECT_FALSE(Prefs::Open(file));
    EXPECT_FALSE(Prefs::IsOpen());
    EXPECT_TRUE(Log::Contains("stays untouched"));
    EXPECT_EQ(ReadBytes(file), Garbage());
}

// Unreadable is not damaged: the file stays as it is, with its reason.
TEST_F(PrefsRecovery, AnUnreadableFileStaysWhereItIs) {
    // Permission bits do not stop a process running as root, so the test goes on only when the
    // guard reports that they hold.
    const testing::FileModesBind asRoot;
    ASSERT_TRUE(asRoot.Holds());
    testing::TempDir dir;
    const fs::path file = dir / "prefs.db";
    ASSERT_TRUE(Prefs::Open(file));
    Prefs::SetInt("Coin", 5);
    Prefs::Close();
    fs::permissions(file, fs::perms::none);

    EXPECT_FALSE(Prefs::Open(file));
    EXPECT_TRUE(Log::Contains(file.string() + ": cannot be read: Permission denied"));
    EXPECT_FALSE(Log::Contains("moved aside"));
    EXPECT_FALSE(fs::exists(dir / "prefs.db.damaged-1"));

    // With the mode restored, the old value must come back, which shows that the refused Open
    // changed nothing.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(Prefs::Open(file));
    EXPECT_EQ(Prefs::GetInt("Coin"), 5);
}

TEST_F(PrefsRecovery, AReadOnlyFileIsCarriedOverToAFreshOne) {
    const testing::FileModesBind asRoot;
    ASSERT_TRUE(asRoot.Holds());
    testing::TempDir dir;
    const fs::path file = dir / "prefs.db";
    ASSERT_TRUE(Prefs::Open(file));
    Prefs::SetInt("Coin", 5);
    Prefs::SetString("UnitData", "0");
    Prefs::Close();
    // Renaming a file needs write access to its folder, not to the file, so a read-only store can
    // still be moved aside after its values are read.
    fs::permissions(file, fs::perms::owner_read);

    ASSERT_TRUE(Prefs::Open(file));
    EXPECT_TRUE(Log::Contains("carried over"));
    EXPECT_TRUE(fs::exists(dir / "prefs.db.damaged-1"));
    EXPECT_EQ(Prefs::Stored(), (std::map<std::string, PrefValue>{{"Coin", 5}, {"UnitData", std::string("0")}}));
}

TEST_F(PrefsRecovery, AFailedFlushKeepsItsWritesForTheNextOne) {
    testing::TempDir dir;
    const fs::path file = dir / "prefs.db";
    ASSERT_TRUE(Prefs::Open(file));
    Prefs::SetInt("Coin", 1);
    ASSERT_TRUE(Prefs::Save());

    // Another process holding the write lock past the wait makes the flush fail.
    Prefs::SetBusyTimeout(std::chrono::milliseconds(20));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // BEGIN EXCLUSIVE takes the lock at once rather than at the first write, so the flush below is
    // sure to meet it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    Prefs::SetInt("Coin", 2);
    // Deleting a key that was never stored still counts as a pending change, hence the two entries
    // expected below.
    Prefs::DeleteKey("absent");
    const std::size_t mark = Log::Count();
    EXPECT_FALSE(Prefs::Save());
    EXPECT_GT(Log::Count(), mark);
    // The store's own reason, not what a later call left behind.
    EXPECT_TRUE(Log::Contains("flush failed (database is locked)"));
    // This is SQLite's text for a success code. It would show up if the message were fetched after
    // a later call had reset the error.
    EXPECT_FALSE(Log::Contains("not an error"));
    EXPECT_EQ(Prefs::Stored(), (std::map<std::string, PrefValue>{{"Coin", 1}}));
    EXPECT_EQ(Prefs::Pending().size(), 2u);
    // Reads prefer the pending value 2, while the disk still holds 1.
    EXPECT_EQ(Prefs::GetInt("Coin"), 2);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(Prefs::Stored(), (std::map<std::string, PrefValue>{{"Coin", 2}}));
    EXPECT_TRUE(Prefs::Pending().empty());
}

TEST_F(PrefsRecovery, ValuesOfUnknownTypeAreLeftOnDiskUnread) {
    testing::TempDir dir;
    const fs::path file = dir / "prefs.db";
    ASSERT_TRUE(Prefs::Open(file));
    Prefs::SetInt("Coin", 9);
    Prefs::Close();
    // Neither row fits a type Prefs reads: one is a blob, and 9999999999 is beyond the 2147483647
    // of a 32-bit int.
    MakeSqlite(file, "INSERT INTO prefs VALUES ('blob', x'00ff'), ('huge', 9999999999);");

    ASSERT_TRUE(Prefs::Open(file));
    EXPECT_TRUE(Log::Contains("\"blob\""));
    EXPECT_TRUE(Log::Contains("\"huge\""));
    EXPECT_EQ(Prefs::Stored(), (std::map<std::string, PrefValue>{{"Coin", 9}}));
    Prefs::SetInt("Coin", 10);
    ASSERT_TRUE(Prefs::Save());
    Prefs::Close();

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &count, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    // Coin and the two unread rows: the flush wrote its own key and did not rebuild the table from
    // what it had understood.
    EXPECT_EQ(sqlite3_column_int(count, 0), 3);
    sqlite3_finalize(count);
    sqlite3_close(db);
}

}  // namespace
}  // namespace engine
