#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

using PrefValue = std::variant<int, float, std::string>;

// The one preference store of a game (its runtime's); main thread only.
//
// Writes stay in memory until Save(), which commits all of them in one
// SQLite transaction: what Save() committed survives a kill at any moment,
// what came after it does not. Without Open() the store lives in
// memory only (tests, tools) and Save() just marks the writes committed.
// A read of a key stored with another type returns the default.
class Prefs {
public:
    // Opens (or makes, private to its user) the store file and loads it.
    // Only a file that is read and found damaged or not a store is moved
    // aside under a new name with an error line, and the store starts fresh
    // in its place; one that can be read but not written is carried over to
    // a fresh file the same way. Unreadable is not damaged: a file that
    // cannot be opened or read (permissions, a lock held elsewhere), or a
    // link or anything else but a regular file in its place, is left as it
    // is, and Open() returns false with an error line naming the file and
    // the reason; the store then stays in memory. Links above the file's
    // folder are followed. Writes made before Open() are kept as pending
    // writes onto the file.
    static bool Open(const std::filesystem::path& file);
    // Flushes, then closes; the store is empty and memory-only afterwards.
    static void Close();
    static bool IsOpen();
    // How long a flush (and Open) waits for another process that holds the
    // file before it fails. Applies to the open store too.
    static constexpr std::chrono::milliseconds kDefaultBusyTimeout{1000};
    static void SetBusyTimeout(std::chrono::milliseconds timeout);
    // The file given to the last successful Open(), empty when memory-only.
    static const std::filesystem::path& File();

    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // The flush: commits pending writes durably. False, with an error line,
    // when the commit fails; the pending writes are then kept for a retry.
    static bool Save();

    // Every key as committed (on disk once open).
    static std::map<std::string, PrefValue> Stored();
    // Writes not yet flushed; nullopt marks a deleted key.
    static std::map<std::string, std::optional<PrefValue>> Pending();
};

}  // namespace engine
