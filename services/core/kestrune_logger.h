#pragma once

#include <string_view>

namespace Ostrevan {

// The layer's log: "[KESTRUNE]" + a level tag + the message, written to the
// engine log when the settings' level allows it. Safe from any thread. While
// no settings asset is loaded, nothing is written.
class KestruneLogger {
public:
    static constexpr std::string_view KESTRUNE_TAG = "[KESTRUNE]";
    static constexpr std::string_view ERROR_TAG = "[ERROR]";
    static constexpr std::string_view WARN_TAG = "[WARN]";
    static constexpr std::string_view INFO_TAG = "[INFO]";
    static constexpr std::string_view DEBUG_TAG = "[DEBUG]";

    static void Error(std::string_view message);
    static void Warn(std::string_view message);
    static void Info(std::string_view message);
    // Written with the engine's info severity.
    static void Debug(std::string_view message);
};

}  // namespace Ostrevan
