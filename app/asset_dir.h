#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The file that marks a folder as the game's assets; written by
// tools/make_manifest.py with the game's version and the files it holds.
inline constexpr const char* kAssetManifestFile = "manifest.json";
// The manifest layout this build reads.
inline constexpr int kAssetManifestFormat = 1;

// Where the assets may be, in the order they are tried.
struct AssetPlaces {
    // --assets, else MERGELANE_ASSETS: when given, the only place looked.
    std::optional<std::filesystem::path> chosen;
    std::string chosenBy;  // "--assets" or "MERGELANE_ASSETS", for the error line
    // The running executable (empty when it cannot be told).
    std::filesystem::path executable;
    // The installed data folder relative to the executable's folder.
    std::filesystem::path installedRelative;
    // The folder the executable is built in, and the source tree's assets,
    // used only by an executable that runs from there.
    std::filesystem::path buildDir;
    std::filesystem::path sourceAssets;
};

struct FoundAssets {
    std::filesystem::path dir;  // empty when none was found
    std::string version;        // the manifest's
    // When none was found: the places looked and why each failed, one line.
    std::string error;
};

// The places of this build and this process: the options, the environment,
// /proc/self/exe and the folders compiled in.
AssetPlaces DefaultAssetPlaces(const std::optional<std::filesystem::path>& assetsOption);

// The first place that holds a readable manifest of the format this build
// reads.
FoundAssets FindAssets(const AssetPlaces& places);

}  // namespace app
