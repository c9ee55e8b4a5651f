#pragma once

#include <optional>
#include <string_view>

namespace Ostrevan {

// Highest level of the layer's log lines that is written.
enum class LogLevel { None = 0, Error = 1, Warning = 2, Info = 3, Debug = 4 };

std::string_view LogLevelName(LogLevel level);
std::optional<LogLevel> ParseLogLevel(std::string_view name);

}  // namespace Ostrevan
