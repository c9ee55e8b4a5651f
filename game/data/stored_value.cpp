/*
 * Reads saved values defensively: a read first settles whether the key exists, then whether its
 * value has the wanted kind, and only then returns it. The two-argument integer read looks up the
 * key's range and passes it to the four-argument one, which brings the value inside. Fallbacks are
 * returned as given, without a range check.
 */
#include "game/data/stored_value.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/data/pref_keys.h"

namespace game {
namespace {

using engine::Prefs;

void LogWrongKind(std::string_view key, std::string_view wanted, std::string_view fallback) {
    engine::Log::Warning(
        fmt::format("Stored \"{}\" is not {}; read as {}", key, wanted, fallback));
}

// Into [low, high], with one log line when that changes the value.
int IntoRange(std::string_view key, int value, int low, int high) {
    // With the range 1 to 6, a stored 9 is logged as above 6 and read as 6, 0 as below 1 and read
    // as 1, and -4 as negative and read as 1.
    if (value >= low && value <= high) return value;
    const int kept = std::clamp(value, low, high);
    const std::string what = value > high ? fmt::format("above {}", high)
                             : value < 0  ? std::string("negative")
                                          : fmt::format("below {}", low);
    engine::Log::Warning(fmt::format("Stored \"{}\" is {} ({}); read as {}", key, what, value, kept));
    return kept;
}

}  // namespace

int ReadStoredInt(std::string_view key, int fallback) {
    const std::optional<PrefKeys::IntRange> range = PrefKeys::RangeOf(key);
    if (!range) return ReadStoredInt(key, fallback, std::numeric_limits<int>::min(),
                                     std::numeric_limits<int>::max());
    return ReadStoredInt(key, fallback, range->low, range->high);
}

int ReadStoredInt(std::string_view key, int fallback, int low, int high) {
    if (!Prefs::HasKey(key)) return fallback;
    // A stored whole number cannot read back as both sentinels.
    constexpr int kLow = std::numeric_limits<int>::min();
    constexpr int kHigh = std::numeric_limits<int>::max();
    // A value of the wrong kind makes GetInt hand back the default it was passed, so two different
    // defaults expose it; a stored 7 answers 7 both times.
    if (Prefs::GetInt(key, kLow) == kLow && Prefs::GetInt(key, kHigh) == kHigh) {
        LogWrongKind(key, "a whole number", std::to_string(fallback));
        return fallback;
    }
    return IntoRange(key, Prefs::GetInt(key, fallback), low, high);
}

std::string ReadStoredString(std::string_view key, std::string_view fallback) {
    if (!Prefs::HasKey(key)) return std::string(fallback);
    // No stored text is empty and one character at once.
    if (Prefs::GetString(key, "") == "" && Prefs::GetString(key, "?") == "?") {
        LogWrongKind(key, "text", fmt::format("\"{}\"", fallback));
        return std::string(fallback);
    }
    // A stored empty text passes the check and is returned as empty, not as the fallback.
    return Prefs::GetString(key, fallback);
}

}  // namespace game
