#pragma once

#include <optional>
#include <string>

#include "services/ads/ad_settings.h"
#include "services/core/log_level.h"

namespace Ostrevan {

// The layer's settings asset: "KestruneSettings" in the resource store, a
// JSON object with "type": "KestruneSettings". Exactly one may exist.
struct KestruneSettings {
    bool initializeOnLaunch = true;
    LogLevel logLevel = LogLevel::Warning;
    bool isTestMode = false;
    AdSettings adSettings;
    std::string gameId;

    // The asset, or nothing (with an error line) when there is none or more
    // than one; a miss is looked up again at the next access. Main thread.
    static KestruneSettings* Instance();
    static AdSettings* GetAdSettings();
    static LogLevel GetLogLevel();
    // For the rest of the layer's life; not stored.
    static void SetLogLevel(LogLevel level);

    // The level of the asset once one is held; nothing before. Any thread;
    // never starts a lookup.
    static std::optional<LogLevel> LoadedLogLevel();

    // Forgets the held asset, so the next access looks it up again.
    static void Forget();
    // Holds `settings` as the asset, in place of any lookup.
    static void Use(const KestruneSettings& settings);
};

// Reads one settings asset. Throws std::invalid_argument naming what is wrong.
KestruneSettings ReadKestruneSettings(const nlohmann::json& json);

}  // namespace Ostrevan
