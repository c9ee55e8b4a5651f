#include "engine/prefs/prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/contract.h"
#include "engine/core/log.h"
#include "engine/core/regular_file.h"
#include "engine/core/runtime.h"

namespace engine {
namespace {

// Marks a file as ours, so that another program's SQLite database found at
// the store's path is kept aside instead of being written into.
constexpr int kApplicationId = 0x4D4C5046;
// Written as user_version into a fresh file. A file with a higher number is refused and moved
// aside rather than read by code that does not know its layout.
constexpr int kSchemaVersion = 1;

using KeyMap = std::map<std::string, PrefValue, std::less<>>;
using PendingMap = std::map<std::string, std::optional<PrefValue>, std::less<>>;

struct StoreState {
    std::filesystem::path file;
    sqlite3* db = nullptr;
    // The rows as of the load or the last successful Save; in memory mode, what Save has merged so
    // far.
    KeyMap stored;
    // An empty optional marks a key to be deleted, which is not the same as a key with no entry
    // here: that one falls through to `stored`.
    PendingMap pending;
    bool clearAll = false;  // the next flush empties the table first
    // Another program may hold the file; wait briefly, not forever.
    std::chrono::milliseconds busyTimeout = Prefs::kDefaultBusyTimeout;

    StoreState() = default;
    StoreState(const StoreState&) = delete;
    StoreState& operator=(const StoreState&) = delete;
    // Unflushed writes go with the runtime, as with a killed process; the
    // game closes its store (a flush) before it ends.
    ~StoreState() { sqlite3_close_v2(db); }
};

StoreState& State() {
    ENGINE_MAIN_THREAD("Prefs calls");
    return Runtime::Current().Get<StoreState>();
}

int BusyTimeoutMs() {
    // SQLite takes the timeout as an int: a negative duration becomes 0, which means no waiting,
    // and one beyond INT_MAX is capped instead of wrapping round.
    return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(State().busyTimeout.count(), 0, INT_MAX));
}

// Owns one prepared statement and remembers the result of its last prepare or step, so callers can
// tell the end of the rows from an error after Step() has returned false.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        _rc = sqlite3_prepare_v2(db, sql, -1, &_statement, nullptr);
    }
    // Finalizing a null statement does nothing, so a failed prepare needs no special case.
    ~Statement() { sqlite3_finalize(_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return _rc == SQLITE_OK || _rc == SQLITE_ROW || _rc == SQLITE_DONE; }
    int Code() const { return _rc; }
    sqlite3_stmt* Get() const { return _statement; }

    // Steps once; true while a row is there.
    bool Step() {
        // The prepare error stays in `_rc`, so Code() still tells why there was no row.
        if (_statement == nullptr) return false;
        _rc = sqlite3_step(_statement);
        return _rc == SQLITE_ROW;
    }
    // Runs to completion and readies the statement for new bindings.
    bool Run() {
        while (Step()) {
        }
        // Taken before the reset, which makes the statement ready for the next key. Clearing the
        // bindings keeps a value of this run from leaking into the next. The statement must have
        // been prepared; Commit checks Ok() before it gets here.
        const bool done = _rc == SQLITE_DONE;
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
        return done;
    }
    void BindText(int index, std::string_view text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so `text` need not outlive this call.
        sqlite3_bind_text(_statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void Bind(int index, const PrefValue& value) {
        if (const int* i = std::get_if<int>(&value)) {
            sqlite3_bind_int64(_statement, index, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            // Every float fits a double exactly, so the value comes back unchanged. The table's
            // value column has no declared type and thus converts nothing: 1.0f is stored as a
            // REAL and read as a float again, not as an int.
            sqlite3_bind_double(_statement, index, static_cast<double>(*f));
        } else {
            BindText(index, std::get<std::string>(value));
        }
    }
    std::string Text(int column) const {
        // The text is fetched before its byte count, as fetching may convert the value and change
        // its length. Building the string from that count keeps embedded zero bytes.
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(_statement, column));
        return bytes == nullptr ? std::string() : std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(_statement, column)));
    }

private:
    sqlite3_stmt* _statement = nullptr;
    int _rc;
};

// sqlite3_exec runs all statements of a semicolon-separated string and stops at the first that
// fails; the set-up of a fresh file in TryOpen relies on this.
bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// What an attempt to open the file found.
enum class OpenOutcome {
    Ready,     // a usable store, loaded
    ReadOnly,  // readable but cannot be written: carried over to a fresh file
    Unusable,  // read and found damaged or not ours: moved aside
    Failed,    // cannot be opened or read (permissions, not a regular file,
               // locked by another process): left as it is
};

// The result of TryOpen. `db` is set only for Ready and then belongs to the caller; the other
// outcomes have closed it already. `rows` is filled for Ready and for ReadOnly, whose keys Open
// carries over.
struct Attempt {
    OpenOutcome outcome = OpenOutcome::Failed;
    std::string reason;
    sqlite3* db = nullptr;
    KeyMap rows;
};

// Only what SQLite read and found damaged is damage; any other failure
// (permissions, I/O, a lock, memory) says nothing about the file.
bool IsDamage(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

Attempt Refuse(sqlite3* db, OpenOutcome outcome, std::string reason) {
    // Some callers still have a Statement in scope here. sqlite3_close_v2 accepts that and frees
    // the connection once the last statement is finalized, where sqlite3_close would refuse. Null
    // is fine too, for refusals before the database was opened.
    sqlite3_close_v2(db);
    return {outcome, std::move(reason), nullptr, {}};
}

// Keeps the rows read, to be carried over once the file is aside.
Attempt ReadOnly(Attempt attempt) {
    sqlite3_close_v2(attempt.db);
    attempt.db = nullptr;
    attempt.outcome = OpenOutcome::ReadOnly;
    attempt.reason = "read-only";
    return attempt;
}

// The failure of the last call on `db`, sorted into damaged (move aside)
// and everything else (leave it).
Attempt RefuseFromError(sqlite3* db, std::string_view during) {
    const int code = sqlite3_extended_errcode(db);
    std::string reason = fmt::format("{}: {}", during, sqlite3_errmsg(db));
    return Refuse(db, IsDamage(code) ? OpenOutcome::Unusable : OpenOutcome::Failed, std::move(reason));
}

bool ReadRows(sqlite3* db, KeyMap& rows, const std::filesystem::path& file) {
    Statement select(db, "SELECT key, value FROM prefs");
    if (!select.Ok()) return false;
    while (select.Step()) {
        std::string key = select.Text(0);
        switch (sqlite3_column_type(select.Get(), 1)) {
            case SQLITE_INTEGER: {
                const std::int64_t value = sqlite3_column_int64(select.Get(), 1);
                if (value < INT_MIN || value > INT_MAX) {
                    Log::Warning(fmt::format("Preference \"{}\" in {} is out of integer range; left unread", key, file.string()));
                    // The row stays in the file and the key reads as absent. It lasts until the
                    // key is written or deleted, or everything is cleared.
                    continue;
                }
                rows.emplace(std::move(key), static_cast<int>(value));
                break;
            }
            case SQLITE_FLOAT:
                rows.emplace(std::move(key), static_cast<float>(sqlite3_column_double(select.Get(), 1)));
                break;
            case SQLITE_TEXT:
                rows.emplace(std::move(key), select.Text(1));
                break;
            default:
                Log::Warning(fmt::format("Preference \"{}\" in {} has no usable value; left unread", key, file.string()));
                break;
        }
    }
    // Step() also returns false on an error halfway through. Only SQLITE_DONE means that all rows
    // were seen; otherwise the partial result must not pass for the whole store.
    return select.Code() == SQLITE_DONE;
}

// The length is given because the signature ends in a zero byte: 15 characters and the zero make
// 16, while a string_view built from the pointer alone would stop at 15.
constexpr std::string_view kSqliteMagic{"SQLite format 3\0", 16};

// The first bytes of the file (fewer for a short one); nothing, with the
// reason, when it cannot be read.
std::optional<std::string> ReadHeader(const std::filesystem::path& file, std::string& reason) {
    const OpenedFile opened = OpenRegularFile(file, O_RDONLY);
    if (opened.fd < 0) {
        reason = opened.error;
        return std::nullopt;
    }
    std::string header(kSqliteMagic.size(), '\0');
    std::size_t got = 0;
    while (got < header.size()) {
        const ssize_t n = ::read(opened.fd, header.data() + got, header.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) reason = std::strerror(errno);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(opened.fd);
    if (!reason.empty()) return std::nullopt;
    header.resize(got);
    return header;
}

Attempt TryOpen(const std::filesystem::path& file) {
    struct stat info {};
    const bool existed = ::lstat(file.c_str(), &info) == 0;
    // Writing through a link would change whatever file it points at, and
    // anything else but a file is no store: both are the user's to remove.
    if (existed && !S_ISREG(info.st_mode)) return Refuse(nullptr, OpenOutcome::Failed, "it is " + FileKind(info.st_mode));
    if (existed) {
        // Checked before SQLite sees the file: it would otherwise treat a
        // journal beside a foreign file as its own and discard it.
        std::string reason;
        const auto header = ReadHeader(file, reason);
        if (!header) return Refuse(nullptr, OpenOutcome::Failed, "cannot be read: " + reason);
        if (!header->empty() && *header != kSqliteMagic) return Refuse(nullptr, OpenOutcome::Unusable, "not an SQLite file");
    } else {
        // Made private here: SQLite's own would be world-readable, and its
        // -wal and -shm files take the store's mode.
        const OpenedFile made = OpenRegularFile(file, O_RDWR | O_CREAT);
        if (made.fd < 0) return Refuse(nullptr, OpenOutcome::Failed, "cannot be made: " + made.error);
        ::close(made.fd);
    }

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr) != SQLITE_OK) {
        std::string reason = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
        return Refuse(db, OpenOutcome::Failed, "cannot be opened: " + reason);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, BusyTimeoutMs());

    {
        Statement check(db, "PRAGMA quick_check");
        if (!check.Step()) return RefuseFromError(db, "cannot be read");
        std::string verdict = check.Text(0);
        if (verdict != "ok") {
            // Keeps the log line to one line of reasonable length.
            std::replace(verdict.begin(), verdict.end(), '\n', ' ');
            if (verdict.size() > 160) verdict = verdict.substr(0, 160) + "...";
            return Refuse(db, OpenOutcome::Unusable, "integrity check failed: " + verdict);
        }
    }

    int applicationId = 0;
    int version = 0;
    bool anyTable = false;
    bool hasPrefs = false;
    {
        Statement id(db, "PRAGMA application_id");
        if (id.Step()) applicationId = sqlite3_column_int(id.Get(), 0);
        Statement userVersion(db, "PRAGMA user_version");
        if (userVersion.Step()) version = sqlite3_column_int(userVersion.Get(), 0);
        Statement tables(db, "SELECT name FROM sqlite_schema WHERE type = 'table'");
        while (tables.Step()) {
            anyTable = true;
            hasPrefs = hasPrefs || tables.Text(0) == "prefs";
        }
        if (tables.Code() != SQLITE_DONE) return RefuseFromError(db, "cannot be read");
    }
    const bool fresh = !anyTable && applicationId == 0;
    if (!fresh) {
        if (applicationId != kApplicationId) return Refuse(db, OpenOutcome::Unusable, "another kind of SQLite database");
        if (!hasPrefs) return Refuse(db, OpenOutcome::Unusable, "its table is missing");
        if (version > kSchemaVersion) {
            return Refuse(db, OpenOutcome::Unusable, fmt::format("written by a newer version ({})", version));
        }
    }

    Attempt attempt{OpenOutcome::Ready, {}, db, {}};
    if (!fresh && !ReadRows(db, attempt.rows, file)) return RefuseFromError(db, "cannot be read");

    if (sqlite3_db_readonly(db, "main") == 1) return ReadOnly(std::move(attempt));

    // Write-ahead log, synced at checkpoints only: every commit is in the
    // file before Save() returns, so it survives a kill of the game at any
    // moment, and a power cut can take the last commits but never leaves a
    // damaged store. A sync per flush cost the frame of each pickup a
    // millisecond of the main thread. Closing folds the log back, leaving
    // the one file at rest.
    const bool prepared =
        Exec(db, "PRAGMA journal_mode = WAL") && Exec(db, "PRAGMA synchronous = NORMAL") &&
        (!fresh || Exec(db, fmt::format("BEGIN IMMEDIATE;"
                                        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                                        "PRAGMA application_id = {};"
                                        "PRAGMA user_version = {};"
                                        "COMMIT;",
                                        kApplicationId, kSchemaVersion)
                                .c_str()));
    if (!prepared) {
        const int code = sqlite3_extended_errcode(db);
        if ((code & 0xFF) == SQLITE_READONLY) return ReadOnly(std::move(attempt));
        return RefuseFromError(db, "cannot be set up");
    }
    return attempt;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path named = file;
    // += appends without a separator, so "prefs.db" and "-wal" give "prefs.db-wal", whereas /
    // would make it a path inside a folder.
    named += std::string(suffix);
    return named;
}

// 0 or the errno of the failure; an existing `to` is never replaced, where
// the file system can promise that.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // EINVAL and ENOSYS mean that the file system or the kernel does not know the flag. Any other
    // error is final; only these two fall back to the plain rename, which does replace an existing
    // target.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Renames the file (and its journal, which belongs to it) to the first free
// "<name>.damaged-N". Never overwrites anything.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file) {
    std::error_code error;
    for (int n = 1; n < 10000; ++n) {
        std::filesystem::path aside = WithSuffix(file, fmt::format(".damaged-{}", n));
        if (std::filesystem::exists(std::filesystem::symlink_status(aside, error))) continue;
        if (const int failure = RenameNoReplace(file, aside); failure == EEXIST) {
            continue;
        } else if (failure != 0) {
            Log::Error(fmt::format("Cannot move the preference store {} aside: {}", file.string(),
                                   std::generic_category().message(failure)));
            return std::nullopt;
        }
        // What is kept aside is the player's data as much as the store was.
        ::chmod(aside.c_str(), 0600);
        for (std::string_view sidecar : {"-journal", "-wal", "-shm"}) {
            const auto from = WithSuffix(file, sidecar);
            if (!std::filesystem::exists(std::filesystem::symlink_status(from, error))) continue;
            if (const int failure = RenameNoReplace(from, WithSuffix(aside, sidecar)); failure != 0) {
                Log::Warning(fmt::format("Cannot move {} aside: {}", from.string(), std::generic_category().message(failure)));
            } else {
                ::chmod(WithSuffix(aside, sidecar).c_str(), 0600);
            }
        }
        return aside;
    }
    Log::Error(fmt::format("Cannot move the preference store {} aside: no free name", file.string()));
    return std::nullopt;
}

// The one lookup behind all getters. The pointer leads into the state's maps and lasts only until
// that entry changes, so callers copy the value at once.
const PrefValue* Find(std::string_view key) {
    StoreState& state = State();
    if (auto pending = state.pending.find(key); pending != state.pending.end()) {
        return pending->second ? &*pending->second : nullptr;
    }
    // After DeleteAll the old rows stay in `stored` until the flush succeeds, but must already
    // read as gone.
    if (state.clearAll) return nullptr;
    auto stored = state.stored.find(key);
    return stored == state.stored.end() ? nullptr : &stored->second;
}

template <class T>
T Get(std::string_view key, T defaultValue) {
    const PrefValue* value = Find(key);
    if (value == nullptr) return defaultValue;
    const T* typed = std::get_if<T>(value);
    // Types are not converted: a key set with SetInt gives GetFloat its default.
    return typed == nullptr ? defaultValue : *typed;
}

void Put(std::string_view key, PrefValue value) {
    State().pending.insert_or_assign(std::string(key), std::move(value));
}

// Repeats in memory what Commit did to the table, in the same order: clear first, then the writes,
// so that keys set after a DeleteAll survive it.
void ApplyPending(StoreState& state) {
    if (state.clearAll) state.stored.clear();
    for (auto& [key, value] : state.pending) {
        if (value) {
            state.stored.insert_or_assign(key, std::move(*value));
        } else {
            state.stored.erase(key);
        }
    }
    state.pending.clear();
    state.clearAll = false;
}

bool Commit(StoreState& state) {
    sqlite3* db = state.db;
    // Read at the failing call: any later call (even a successful prepare)
    // replaces SQLite's message with "not an error".
    std::string message;
    const auto check = [&](bool ok) {
        if (!ok && message.empty()) message = sqlite3_errmsg(db);
        return ok;
    };
    // IMMEDIATE takes the write lock at once, so waiting for another process happens here and not
    // halfway through the writes.
    bool ok = check(Exec(db, "BEGIN IMMEDIATE")) && check(!state.clearAll || Exec(db, "DELETE FROM prefs"));
    if (ok) {
        Statement upsert(db, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)");
        ok = check(upsert.Ok());
        Statement erase(db, "DELETE FROM prefs WHERE key = ?1");
        ok = ok && check(erase.Ok());
        // The first failure ends the loop through `ok`; nothing is taken out of `pending`, so the
        // next Save writes the full set again.
        for (auto it = state.pending.begin(); ok && it != state.pending.end(); ++it) {
            Statement& statement = it->second ? upsert : erase;
            statement.BindText(1, it->first);
            if (it->second) statement.Bind(2, *it->second);
            ok = check(statement.Run());
        }
    }
    ok = ok && check(Exec(db, "COMMIT"));
    if (ok) return true;
    // Some errors make SQLite roll back by itself, and a failed BEGIN opens no transaction.
    // Autocommit is off only while one is still open, and only then is there something to roll
    // back.
    if (sqlite3_get_autocommit(db) == 0) Exec(db, "ROLLBACK");
    Log::Error(fmt::format("Preference store {}: flush failed ({}); {} writes kept pending",
                           state.file.string(), message, state.pending.size()));
    return false;
}

}  // namespace

bool Prefs::Open(const std::filesystem::path& given) {
    StoreState& state = State();
    if (state.db != nullptr) Close();

    // Writes made in memory before the file was there go onto it.
    for (auto& [key, value] : state.stored) state.pending.try_emplace(key, std::move(value));
    state.stored.clear();
    state.clearAll = false;

    // SQLite refuses a path through any link; links above the store's
    // folder are the user's business, so the folder is named as it resolves.
    std::filesystem::path file = given;
    if (given.has_parent_path()) {
        std::error_code error;
        std::filesystem::create_directories(given.parent_path(), error);
        const auto folder = std::filesystem::canonical(given.parent_path(), error);
        if (!error) file = folder / given.filename();
    }

    Attempt attempt = TryOpen(file);
    bool salvaged = false;
    if (attempt.outcome == OpenOutcome::Unusable || attempt.outcome == OpenOutcome::ReadOnly) {
        auto aside = MoveAside(file);
        if (!aside) {
            Log::Error(fmt::format("Preference store {} is unusable ({}) and stays untouched; keeping preferences in memory",
                                   file.string(), attempt.reason));
            return false;
        }
        if (attempt.outcome == OpenOutcome::ReadOnly) {
            Log::Error(fmt::format("Preference store {} is read-only; moved aside to {}, its {} keys carried over to a fresh store",
                                   file.string(), aside->string(), attempt.rows.size()));
            for (auto& [key, value] : attempt.rows) state.pending.try_emplace(key, std::move(value));
            salvaged = true;
        } else {
            Log::Error(fmt::format("Preference store {} is unusable ({}); moved aside to {}, starting fresh",
                                   file.string(), attempt.reason, aside->string()));
        }
        std::string firstReason = std::move(attempt.reason);
        attempt = TryOpen(file);
        if (attempt.outcome != OpenOutcome::Ready) attempt.reason += " (after moving aside: " + firstReason + ")";
    }
    if (attempt.outcome != OpenOutcome::Ready) {
        Log::Error(fmt::format("Cannot open the preference store {}: {}; it is left as it is, preferences stay in memory",
                               given.string(), attempt.reason));
        return false;
    }

    state.file = given;
    state.db = attempt.db;
    state.stored = std::move(attempt.rows);
    Log::Info(fmt::format("Preference store {} opened ({} keys)", file.string(), state.stored.size()));
    // What was saved from a read-only file is made durable again at once.
    if (salvaged) Save();
    return true;
}

void Prefs::Close() {
    StoreState& state = State();
    if (state.db != nullptr) {
        // The last chance to write: whatever this flush cannot store is dropped below, so the log
        // gives its number.
        if (!Save()) {
            Log::Error(fmt::format("Preference store {} closed with {} writes unsaved", state.file.string(),
                                   state.pending.size()));
        }
        sqlite3_close_v2(state.db);
        state.db = nullptr;
    }
    state.file.clear();
    state.stored.clear();
    state.pending.clear();
    state.clearAll = false;
}

bool Prefs::IsOpen() { return State().db != nullptr; }

void Prefs::SetBusyTimeout(std::chrono::milliseconds timeout) {
    StoreState& state = State();
    // Kept in the state as well, so a timeout set before Open applies to the connection made then.
    state.busyTimeout = timeout;
    if (state.db != nullptr) sqlite3_busy_timeout(state.db, BusyTimeoutMs());
}

const std::filesystem::path& Prefs::File() { return State().file; }

void Prefs::SetInt(std::string_view key, int value) { Put(key, value); }
int Prefs::GetInt(std::string_view key, int defaultValue) { return Get<int>(key, defaultValue); }
void Prefs::SetFloat(std::string_view key, float value) {
    // SQLite turns NaN into NULL, which no getter reads back.
    if (std::isnan(value)) Log::Warning(fmt::format("Preference \"{}\" set to NaN; it reads as absent once reloaded", key));
    Put(key, value);
}
float Prefs::GetFloat(std::string_view key, float defaultValue) { return Get<float>(key, defaultValue); }
void Prefs::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    const PrefValue* value = Find(key);
    const std::string* text = value == nullptr ? nullptr : std::get_if<std::string>(value);
    return text == nullptr ? std::string(defaultValue) : *text;
}

bool Prefs::HasKey(std::string_view key) { return Find(key) != nullptr; }

void Prefs::DeleteKey(std::string_view key) { State().pending.insert_or_assign(std::string(key), std::nullopt); }

void Prefs::DeleteAll() {
    StoreState& state = State();
    state.pending.clear();
    // Marking each known key as deleted lets Pending() show what goes. It also keeps these keys
    // gone if Open follows with no file open yet, since Open turns stored values into pending
    // writes only where no entry exists.
    for (const auto& [key, value] : state.stored) state.pending.emplace(key, std::nullopt);
    // Makes the flush empty the whole table, including rows that ReadRows left unread and that
    // have no entry in `stored`.
    state.clearAll = true;
}

// True means that nothing is left pending. With no file open that is only a merge in memory; after
// a failed commit everything stays pending, the wish to clear included.
bool Prefs::Save() {
    StoreState& state = State();
    if (state.pending.empty() && !state.clearAll) return true;
    if (state.db != nullptr && !Commit(state)) return false;
    ApplyPending(state);
    return true;
}

std::map<std::string, PrefValue> Prefs::Stored() {
    const KeyMap& stored = State().stored;
    // Built from the range because the inner map compares with std::less<> and is thus another
    // type than the one returned. The caller gets a copy that later writes do not touch.
    return {stored.begin(), stored.end()};
}

std::map<std::string, std::optional<PrefValue>> Prefs::Pending() {
    const PendingMap& pending = State().pending;
    return {pending.begin(), pending.end()};
}

}  // namespace engine
