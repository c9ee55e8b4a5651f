/*
 * Sends the four public calls through Write, which checks the level and builds one tagged line.
 * The level comes from LoadedLogLevel, which never starts a settings lookup, so logging during a
 * lookup cannot start another.
 */
#include "services/core/kestrune_logger.h"

#include <string>

#include "engine/core/log.h"
#include "services/core/kestrune_settings.h"

namespace Ostrevan {
namespace {

void Write(LogLevel needed, engine::Severity severity, std::string_view tag, std::string_view message) {
    const auto level = KestruneSettings::LoadedLogLevel();
    // At Warning (2), an Error (1) passes and an Info (3) is dropped, because 2 < 3.
    if (!level || *level < needed) return;
    std::string line;
    line.reserve(KestruneLogger::KESTRUNE_TAG.size() + tag.size() + 1 + message.size());
    line.append(KestruneLogger::KESTRUNE_TAG).append(tag).append(" ").append(message);
    engine::Log::Write(severity, line);
}

}  // namespace

void KestruneLogger::Error(std::string_view message) {
    Write(LogLevel::Error, engine::Severity::Error, ERROR_TAG, message);
}
void KestruneLogger::Warn(std::string_view message) {
    Write(LogLevel::Warning, engine::Severity::Warning, WARN_TAG, message);
}
void KestruneLogger::Info(std::string_view message) {
    Write(LogLevel::Info, engine::Severity::Info, INFO_TAG, message);
}
void KestruneLogger::Debug(std::string_view message) {
    Write(LogLevel::Debug, engine::Severity::Info, DEBUG_TAG, message);
}

}  // namespace Ostrevan
