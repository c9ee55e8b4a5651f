#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/time.h"

namespace app {

// "2026-03-01T12:00:00Z", optionally with fractional seconds and "+00:00" in
// place of "Z". Anything else, or a field out of range, reads as nothing.
std::optional<engine::WallTime> ParseIsoUtc(std::string_view text);

// Whole seconds, "YYYY-MM-DDTHH:MM:SSZ".
std::string FormatIsoUtc(engine::WallTime time);

}  // namespace app
