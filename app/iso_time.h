#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/time.h"

namespace app {

// The clock counts nanoseconds, which run out in 2262: times are kept from
// 1970 to the end of 2199, leaving room for the frames and steps after them.
inline constexpr int kFirstWallYear = 1970;
inline constexpr int kLastWallYear = 2199;
engine::WallTime EndOfWallTime();

// "2026-03-01T12:00:00Z", optionally with fractional seconds and "+00:00" in
// place of "Z". Anything else, or a field or year out of range, reads as nothing.
std::optional<engine::WallTime> ParseIsoUtc(std::string_view text);

// Whole seconds, "YYYY-MM-DDTHH:MM:SSZ".
std::string FormatIsoUtc(engine::WallTime time);

}  // namespace app
