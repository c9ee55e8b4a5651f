/*
 * Picks the folder the game loads its assets from by testing candidates in order until one holds
 * an acceptable manifest. DefaultAssetPlaces gathers the candidates without checking them;
 * FindAssets runs them through CheckFolder and stops at the first that passes. Refusals are kept
 * with their reasons, so that a search that fails ends in one line naming the places looked.
 */
#include "app/asset_dir.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace app {
namespace {

namespace fs = std::filesystem;

// Why `dir` is not the assets, or empty when it is (its version in `version`).
std::string CheckFolder(const fs::path& dir, std::string& version) {
    std::error_code error;
    // Through the error_code overload a path that cannot be examined counts as no folder instead
    // of throwing.
    if (!fs::is_directory(dir, error)) return "no such folder";
    std::ifstream in(dir / kAssetManifestFile, std::ios::binary);
    if (!in) return fmt::format("no {}", kAssetManifestFile);
    // With exceptions off, broken JSON gives a discarded value, which is not an object and so is
    // refused just below.
    const nlohmann::json manifest = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (!manifest.is_object()) return fmt::format("{} is not a JSON object", kAssetManifestFile);
    const auto format = manifest.find("format");
    const auto ver = manifest.find("version");
    const auto files = manifest.find("files");
    if (format == manifest.end() || !format->is_number_integer() || ver == manifest.end() || !ver->is_string() ||
        files == manifest.end() || !files->is_array()) {
        return fmt::format("{} lacks its format, version or files", kAssetManifestFile);
    }
    if (*format != kAssetManifestFormat) {
        return fmt::format("{} of format {}, this game reads {}", kAssetManifestFile, format->dump(),
                           kAssetManifestFormat);
    }
    // Set only after the checks have passed, so a refused folder leaves the caller's version
    // untouched.
    version = ver->get<std::string>();
    return {};
}

bool SameFolder(const fs::path& a, const fs::path& b) {
    std::error_code error;
    // Compares the folders themselves, not their spelling, so a path through a link still matches;
    // a failed lookup counts as different.
    return !a.empty() && !b.empty() && fs::equivalent(a, b, error);
}

}  // namespace

AssetPlaces DefaultAssetPlaces(const std::optional<fs::path>& assetsOption) {
    AssetPlaces places;
    // The option wins over the environment, and a variable set to an empty string counts as unset.
    if (assetsOption) {
        places.chosen = *assetsOption;
        places.chosenBy = "--assets";
    } else if (const char* env = std::getenv("MERGELANE_ASSETS"); env != nullptr && *env != '\0') {
        places.chosen = fs::path(env);
        places.chosenBy = "MERGELANE_ASSETS";
    }
    std::error_code error;
    // On failure this returns an empty path, which FindAssets reads as an unknown executable
    // folder.
    places.executable = fs::read_symlink("/proc/self/exe", error);
    places.installedRelative = MERGELANE_INSTALLED_ASSETS;
    places.buildDir = MERGELANE_BUILD_DIR;
    places.sourceAssets = MERGELANE_ASSET_DIR;
    return places;
}

FoundAssets FindAssets(const AssetPlaces& places) {
    FoundAssets found;
    std::vector<std::string> looked;
    const auto tryFolder = [&](const fs::path& dir, std::string_view label) {
        const std::string why = CheckFolder(dir, found.version);
        if (why.empty()) {
            // Absolute, so that the log names it whatever the working folder.
            found.dir = fs::absolute(dir);
            return true;
        }
        looked.push_back(fmt::format("{}{} ({})", label, dir.string(), why));
        return false;
    };

    if (places.chosen) {
        if (tryFolder(*places.chosen, fmt::format("{} ", places.chosenBy))) return found;
    } else if (places.executable.empty()) {
        looked.emplace_back("beside the executable (its path cannot be read)");
    } else {
        const fs::path exeDir = places.executable.parent_path();
        // The path is folded as text, without reading the disk: /opt/game/bin with ../share
        // becomes /opt/game/share.
        if (tryFolder((exeDir / places.installedRelative).lexically_normal(), "")) return found;
        // Only the executable built here may fall back on the sources: an
        // installed one that did would run on whatever tree it was built from.
        if (SameFolder(exeDir, places.buildDir) && tryFolder(places.sourceAssets, "")) return found;
    }
    std::string list;
    for (const std::string& place : looked) list += (list.empty() ? "" : "; ") + place;
    found.error = fmt::format("no assets found: looked in {}; pass --assets DIR or set MERGELANE_ASSETS", list);
    return found;
}

}  // namespace app
