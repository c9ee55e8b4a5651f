/*
 * Converts between wall-clock times and ISO 8601 text in UTC. Parsing moves one cursor through the
 * text, and a helper advances it only when its piece matched. Ranges are checked once the whole
 * text has been read, before a time is computed from the fields.
 */
#include "app/iso_time.h"

#include <cctype>
#include <chrono>

#include <fmt/format.h>

namespace app {
namespace {

// Reads exactly `digits` decimal digits at `at`.
bool ReadNumber(std::string_view text, std::size_t& at, std::size_t digits, int& out) {
    // Checked up front, so the loop can index freely. On failure `at` stays put, though `out` may
    // already hold some digits.
    if (at + digits > text.size()) return false;
    out = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        const char c = text[at + i];
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        out = out * 10 + (c - '0');
    }
    at += digits;
    return true;
}

bool Expect(std::string_view text, std::size_t& at, char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
}

}  // namespace

engine::WallTime EndOfWallTime() {
    using namespace std::chrono;
    // An exclusive bound: the first instant after the last accepted year, so 2200-01-01T00:00:00
    // for 2199.
    return sys_days{year{kLastWallYear + 1} / January / 1};
}

std::optional<engine::WallTime> ParseIsoUtc(std::string_view text) {
    using namespace std::chrono;
    std::size_t at = 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!ReadNumber(text, at, 4, y) || !Expect(text, at, '-') || !ReadNumber(text, at, 2, mo) ||
        !Expect(text, at, '-') || !ReadNumber(text, at, 2, d) || !Expect(text, at, 'T') ||
        !ReadNumber(text, at, 2, h) || !Expect(text, at, ':') || !ReadNumber(text, at, 2, mi) ||
        !Expect(text, at, ':') || !ReadNumber(text, at, 2, s)) {
        return std::nullopt;
    }
    // Each digit weighs a tenth of the one before: ".25" adds 2 * 0.1 and 5 * 0.01. A point
    // without digits is refused.
    double fraction = 0.0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        double scale = 0.1;
        const std::size_t first = at;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
            fraction += (text[at] - '0') * scale;
            scale /= 10.0;
            ++at;
        }
        if (at == first) return std::nullopt;
    }
    // The zone must be all that is left, so trailing text fails here too.
    const std::string_view zone = text.substr(at);
    if (zone != "Z" && zone != "+00:00") return std::nullopt;

    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // `date.ok()` refuses days that the month lacks, such as 2026-02-30. A second of 60 is refused
    // as well.
    if (y < kFirstWallYear || y > kLastWallYear || !date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    const auto whole = sys_days{date} + hours{h} + minutes{mi} + seconds{s};
    return time_point_cast<system_clock::duration>(whole) +
           duration_cast<system_clock::duration>(duration<double>(fraction));
}

std::string FormatIsoUtc(engine::WallTime time) {
    using namespace std::chrono;
    // `floor` rounds down before 1970 too, where a cast would round towards zero: half a second
    // before the epoch gives 23:59:59 on 1969-12-31, and the time of day is never negative.
    const auto secondsSinceEpoch = floor<seconds>(time);
    const auto days = floor<std::chrono::days>(secondsSinceEpoch);
    const year_month_day date{days};
    const hh_mm_ss clock{secondsSinceEpoch - days};
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                       clock.hours().count(), clock.minutes().count(), clock.seconds().count());
}

}  // namespace app
