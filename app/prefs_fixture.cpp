/*
 * Loads a JSON file of preferences into the engine's store in three steps: read the whole text
 * under a size cap, parse it strictly and convert each member to a typed value, then write the
 * values and flush. The converted values wait in a local list, so a refusal in the first two steps
 * leaves the store as it was. Failures travel as text: ReadFixture fills `error`, and
 * ApplyPrefsFixture returns a message, or an empty string when all went well.
 */
#include "app/prefs_fixture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/protocol_limits.h"
#include "app/strict_json.h"
#include "engine/prefs/prefs.h"

namespace app {
namespace {

// Far above any save (a damaged value of a megabyte included), far below
// what would strain memory; a device that never ends stops here.
constexpr std::size_t kMaxFixtureBytes = 16 << 20;

// The whole file, or nothing with the reason in `error`.
std::optional<std::string> ReadFixture(const std::filesystem::path& file, std::string& error) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = fmt::format("cannot read the prefs fixture {}: {}", file.string(), std::strerror(errno));
        return std::nullopt;
    }
    std::string text;
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        // A signal can interrupt the read before it delivers anything; that is no failure of the
        // file, so the read is tried again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = fmt::format("cannot read the prefs fixture {}: {}", file.string(), std::strerror(errno));
            break;
        }
        if (got == 0) break;
        // Checked before the append, so `text` never grows past the cap: a file of exactly
        // 16777216 bytes passes, one byte more is refused.
        if (text.size() + static_cast<std::size_t>(got) > kMaxFixtureBytes) {
            error = fmt::format("prefs fixture {} is larger than {} bytes", file.string(), kMaxFixtureBytes);
            break;
        }
        text.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(fd);
    // `error` doubles as the failure flag, so it must be empty on entry; an old message in it
    // would turn a good read into nothing. Text read before a failure is dropped.
    if (!error.empty()) return std::nullopt;
    return text;
}

}  // namespace

std::string ApplyPrefsFixture(const std::filesystem::path& file) {
    std::string error;
    const std::optional<std::string> text = ReadFixture(file, error);
    if (!text) return error;
    const nlohmann::json fixture = ParseStrictJson(*text, kMaxRequestDepth, error);
    if (fixture.is_discarded()) return fmt::format("prefs fixture {}: {}", file.string(), error);
    if (!fixture.is_object()) {
        return fmt::format("prefs fixture {} must be a JSON object, not {}", file.string(), fixture.type_name());
    }

    std::vector<std::pair<std::string, engine::PrefValue>> values;
    for (const auto& [key, value] : fixture.items()) {
        if (value.is_number_integer()) {
            // The parser keeps whole numbers without a minus sign as unsigned and negative ones as
            // signed, so each kind is compared in its own type. 2147483647 and -2147483648 fit;
            // 2147483648 is refused instead of wrapping to a negative int.
            const bool fits = value.is_number_unsigned()
                                  ? value.get<std::uint64_t>() <= std::numeric_limits<int>::max()
                                  : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                        value.get<std::int64_t>() <= std::numeric_limits<int>::max();
            if (!fits) return fmt::format("prefs fixture key \"{}\": {} does not fit an integer", key, value.dump());
            values.emplace_back(key, value.get<int>());
        } else if (value.is_number_float()) {
            const double real = value.get<double>();
            // Tested before the cast, because converting a double beyond the float range is
            // undefined: 1e39 is refused here. A value written as 1.0 also comes this way and is
            // stored as a float, not as an integer.
            if (std::abs(real) > std::numeric_limits<float>::max()) {
                return fmt::format("prefs fixture key \"{}\": {} does not fit a float", key, value.dump());
            }
            values.emplace_back(key, static_cast<float>(real));
        } else if (value.is_string()) {
            values.emplace_back(key, value.get<std::string>());
        } else {
            return fmt::format("prefs fixture key \"{}\" must be a number or a string, not {}", key,
                               value.type_name());
        }
    }

    // Reached only when every member was converted. Keys of the store that the fixture does not
    // name are not touched here.
    for (const auto& [key, value] : values) {
        if (const int* number = std::get_if<int>(&value)) {
            engine::Prefs::SetInt(key, *number);
        } else if (const float* real = std::get_if<float>(&value)) {
            engine::Prefs::SetFloat(key, *real);
        } else {
            engine::Prefs::SetString(key, std::get<std::string>(value));
        }
    }
    // The values have already been handed to Prefs by now, so unlike the earlier refusals this one
    // does not mean that nothing was set.
    if (!engine::Prefs::Save()) return "the preference store could not be flushed (see the log)";
    return {};
}

}  // namespace app
