#pragma once

#include <optional>
#include <string_view>

#include "engine/core/enum_names.h"

namespace Ostrevan {

// Highest level of the layer's log lines that is written.
ENGINE_NAMED_ENUM(LogLevel, None = 0, Error = 1, Warning = 2, Info = 3, Debug = 4)

inline std::string_view LogLevelName(LogLevel level) { return engine::EnumName(level, LogLevel::None); }
inline std::optional<LogLevel> ParseLogLevel(std::string_view name) { return engine::EnumFromName<LogLevel>(name); }

}  // namespace Ostrevan
