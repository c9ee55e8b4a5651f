#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Ostrevan {

// The access values as configured: each from its environment variable
// (MERGELANE_SDK_KEY, MERGELANE_ATTRIBUTION_KEY, MERGELANE_ATTRIBUTION_SECRET)
// or else from "keys.json" in the data directory ("sdkKey", "attributionKey",
// "attributionSecret"). Missing ones stay empty. A keys file that cannot be
// read gets one error line (never its contents) and counts as absent.
struct ConfiguredKeys {
    std::optional<std::string> sdkKey;
    std::optional<std::string> attributionKey;
    std::optional<std::string> attributionSecret;
};

ConfiguredKeys ReadConfiguredKeys(const std::filesystem::path& dataDir);

}  // namespace Ostrevan
