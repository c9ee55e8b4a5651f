/*
 * Finds, checks and holds the one settings asset. Instance returns the held copy or searches the
 * fixed path, then the whole resource root if no settings file was seen there. The log level is
 * kept a second time as an atomic, so other threads can read it without touching the instance.
 * Hold, SetLogLevel and Forget keep the two in step.
 */
#include "services/core/kestrune_settings.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/resource/resources.h"
#include "services/core/json_fields.h"
#include "services/core/kestrune_logger.h"
#include "services/core/service_layer.h"

namespace Ostrevan {
namespace {

constexpr const char* kTypeName = "KestruneSettings";
constexpr const char* kResourcePath = "KestruneSettings";

struct HeldSettings {
    std::unique_ptr<KestruneSettings> instance;
    std::atomic<int> logLevel{-1};
};

HeldSettings& Held() { return ServiceLayerState::Get<HeldSettings>(); }
// -1 while no asset is held.

bool IsSettingsJson(const nlohmann::json& json) {
    // The order matters: operator[] on a const object requires the key to exist, so contains() is
    // asked first.
    return json.is_object() && json.contains("type") && json["type"] == kTypeName;
}

// Appends the settings asset in `file`, if it is one. A file that claims to
// be one and cannot be read is reported and counted as none; `seen` counts both.
void Collect(const std::filesystem::path& file, std::vector<KestruneSettings>& found, int* seen = nullptr) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return;
    // With exceptions off, malformed text gives a discarded value, which is not an object, so the
    // next check skips the file without counting it.
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (!IsSettingsJson(json)) return;
    // Counted before the fields are read, so one damaged asset gives seen 1 and found 0, and
    // Instance does not search further.
    if (seen) ++*seen;
    try {
        found.push_back(ReadKestruneSettings(json));
    } catch (const std::invalid_argument& error) {
        engine::Log::Error(fmt::format("{}{} {} ({}): the asset is not used", KestruneLogger::KESTRUNE_TAG,
                                       KestruneLogger::ERROR_TAG, error.what(), file.filename().string()));
    }
}

// Takes both the file at the path and the .json files directly inside a folder of that name. A
// readable asset in each makes two, which Instance refuses.
std::vector<KestruneSettings> LoadAtPath(int& seen) {
    std::vector<KestruneSettings> found;
    if (const auto file = engine::Resources::FindFile(kResourcePath, {".json"})) Collect(*file, found, &seen);
    std::error_code error;
    const auto folder = engine::Resources::Root() / kResourcePath;
    if (std::filesystem::is_directory(folder, error)) {
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (entry.path().extension() == ".json") Collect(entry.path(), found, &seen);
        }
    }
    return found;
}

std::vector<KestruneSettings> LoadEverywhere() {
    std::vector<KestruneSettings> found;
    std::error_code error;
    const auto& root = engine::Resources::Root();
    // The error_code forms do not throw on file system errors: a root that cannot be opened gives
    // an empty result, and a failed step ends the walk with what was found so far.
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error) && it->path().extension() == ".json") Collect(it->path(), found);
    }
    return found;
}

// Stores a copy and destroys the one held before, so pointers from Instance or GetAdSettings end
// here, as they do in Forget.
void Hold(const KestruneSettings& settings) {
    Held().instance = std::make_unique<KestruneSettings>(settings);
    Held().logLevel = static_cast<int>(settings.logLevel);
}

}  // namespace

KestruneSettings ReadKestruneSettings(const nlohmann::json& json) {
    KestruneSettings settings;
    JsonFields fields(kTypeName);
    // Bound to a reader that does nothing, because an unbound key would throw.
    fields.Custom("type", [](const nlohmann::json&) {})
        .Bool("initializeOnLaunch", settings.initializeOnLaunch)
        .Enum("logLevel", settings.logLevel, &ParseLogLevel)
        .Bool("isTestMode", settings.isTestMode)
        .Custom("adSettings", [&](const nlohmann::json& value) { ReadAdSettings(value, settings.adSettings); })
        .String("gameId", settings.gameId);
    // The readers write through references to the local settings, so they must run before it is
    // returned.
    fields.Read(json);
    return settings;
}

KestruneSettings* KestruneSettings::Instance() {
    if (Held().instance) return Held().instance.get();
    int seen = 0;
    auto found = LoadAtPath(seen);
    // A damaged asset at the path was reported already; another elsewhere would not be the one meant.
    if (seen == 0) {
        engine::Log::Info("NOT found, search all");
        found = LoadEverywhere();
    }
    // Only readable assets count: one good and one damaged at the path give seen 2 and found 1,
    // and the good one is held.
    if (found.size() == 1) {
        Hold(found.front());
        return Held().instance.get();
    }
    // Written directly: the logger itself reads the settings that are missing.
    engine::Log::Error(fmt::format("{}{} Found 0 or multiple {}s in Resources folder. There should only be one.",
                                   KestruneLogger::KESTRUNE_TAG, KestruneLogger::ERROR_TAG, kTypeName));
    return nullptr;
}

AdSettings* KestruneSettings::GetAdSettings() {
    KestruneSettings* settings = Instance();
    return settings ? &settings->adSettings : nullptr;
}

// May start a lookup, unlike LoadedLogLevel.
LogLevel KestruneSettings::GetLogLevel() {
    const KestruneSettings* settings = Instance();
    return settings ? settings->logLevel : LogLevel::None;
}

// Has no effect when no asset can be found.
void KestruneSettings::SetLogLevel(LogLevel level) {
    if (KestruneSettings* settings = Instance()) {
        settings->logLevel = level;
        Held().logLevel = static_cast<int>(level);
    }
}

std::optional<LogLevel> KestruneSettings::LoadedLogLevel() {
    const int level = Held().logLevel.load();
    // Keeps "no asset" (-1) apart from LogLevel::None (0).
    if (level < 0) return std::nullopt;
    return static_cast<LogLevel>(level);
}

void KestruneSettings::Forget() {
    Held().instance.reset();
    Held().logLevel = -1;
}

void KestruneSettings::Use(const KestruneSettings& settings) { Hold(settings); }

}  // namespace Ostrevan
