// Where the game finds its assets: a folder counts only with a manifest it
// can read, and an installed executable never falls back on a source tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/asset_dir.h"
#include "game_process.h"

namespace app::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kGoodManifest = R"({"format": 1, "version": "9.8.7", "files": ["a.json"]})";

fs::path Folder(const fs::path& dir, const char* manifest) {
    fs::create_directories(dir);
    if (manifest != nullptr) std::ofstream(dir / "manifest.json") << manifest;
    return dir;
}

// An install tree (prefix/bin, prefix/share/mergelane) and a build tree
// (build/app beside source/assets), each of which can hold the executable.
struct Trees {
    TempDir root;
    fs::path prefix = root.Path() / "prefix";
    fs::path build = root.Path() / "build" / "app";
    fs::path source = root.Path() / "source" / "assets";
    Trees() {
        fs::create_directories(prefix / "bin");
        fs::create_directories(build);
    }
    AssetPlaces Places(const fs::path& executable) const {
        return {.executable = executable,
                .installedRelative = "../share/mergelane",
                .buildDir = build,
                .sourceAssets = source};
    }
};

TEST(AssetDir, AFolderCountsOnlyWithAReadableManifestOfItsFormat) {
    const struct {
        const char* manifest;
        const char* why;  // empty: found
    } cases[] = {
        {kGoodManifest, ""},
        {nullptr, "no manifest.json"},
        {"{not json", "manifest.json is not a JSON object"},
        {R"({"format": 1, "files": []})", "lacks its format, version or files"},
        {R"({"format": 2, "version": "1", "files": []})", "of format 2, this game reads 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.manifest ? c.manifest : "(none)");
        TempDir dir;
        AssetPlaces places{.chosen = Folder(dir.Path() / "assets", c.manifest), .chosenBy = "--assets"};
        const FoundAssets found = FindAssets(places);
        if (*c.why == '\0') {
            EXPECT_EQ(found.dir, dir.Path() / "assets");
            EXPECT_EQ(found.version, "9.8.7");
            EXPECT_EQ(found.error, "");
        } else {
            EXPECT_TRUE(found.dir.empty());
            EXPECT_NE(found.error.find("--assets " + (dir.Path() / "assets").string()), std::string::npos);
            EXPECT_NE(found.error.find(c.why), std::string::npos) << found.error;
        }
    }
}

TEST(AssetDir, AChosenFolderIsTheOnlyPlaceLooked) {
    Trees trees;
    Folder(trees.prefix / "share" / "mergelane", kGoodManifest);
    AssetPlaces places = trees.Places(trees.prefix / "bin" / "mergelane");
    places.chosen = trees.root.Path() / "missing";
    places.chosenBy = "MERGELANE_ASSETS";
    const FoundAssets found = FindAssets(places);
    EXPECT_TRUE(found.dir.empty());
    EXPECT_NE(found.error.find("MERGELANE_ASSETS " + places.chosen->string() + " (no such folder)"),
              std::string::npos)
        << found.error;
    EXPECT_EQ(found.error.find("share"), std::string::npos) << found.error;
}

TEST(AssetDir, AnInstalledExecutableUsesItsPrefixAndNeverTheSources) {
    Trees trees;
    Folder(trees.source, kGoodManifest);
    const fs::path installed = trees.prefix / "bin" / "mergelane";

    FoundAssets found = FindAssets(trees.Places(installed));
    EXPECT_TRUE(found.dir.empty());
    const fs::path share = trees.prefix / "share" / "mergelane";
    EXPECT_NE(found.error.find(share.string() + " (no such folder)"), std::string::npos) << found.error;
    EXPECT_EQ(found.error.find(trees.source.string()), std::string::npos) << found.error;

    Folder(share, kGoodManifest);
    found = FindAssets(trees.Places(installed));
    EXPECT_EQ(found.dir, share);
}

TEST(AssetDir, TheExecutableInItsBuildTreeFallsBackOnTheSources) {
    Trees trees;
    const fs::path built = trees.build / "mergelane";
    FoundAssets found = FindAssets(trees.Places(built));
    // Both places named, on one line.
    const fs::path beside = (trees.build / "../share/mergelane").lexically_normal();
    EXPECT_NE(found.error.find(beside.string() + " (no such folder); "), std::string::npos) << found.error;
    EXPECT_NE(found.error.find(trees.source.string() + " (no such folder)"), std::string::npos) << found.error;
    EXPECT_EQ(found.error.find('\n'), std::string::npos);

    Folder(trees.source, kGoodManifest);
    EXPECT_EQ(FindAssets(trees.Places(built)).dir, trees.source);
}

TEST(AssetDir, TheOptionGoesBeforeTheEnvironment) {
    ::setenv("MERGELANE_ASSETS", "/from/env", 1);
    const AssetPlaces fromEnv = DefaultAssetPlaces(std::nullopt);
    const AssetPlaces fromOption = DefaultAssetPlaces(fs::path("/from/option"));
    ::unsetenv("MERGELANE_ASSETS");
    EXPECT_EQ(fromEnv.chosen, fs::path("/from/env"));
    EXPECT_EQ(fromEnv.chosenBy, "MERGELANE_ASSETS");
    EXPECT_EQ(fromOption.chosen, fs::path("/from/option"));
    EXPECT_EQ(fromOption.chosenBy, "--assets");
    EXPECT_FALSE(DefaultAssetPlaces(std::nullopt).chosen.has_value());
}

// The built executable, run with a folder that is no assets, exits before
// it makes anything of its data directory.
TEST(AssetDir, NoAssetsFoundExitsTwoWithThePlacesLookedAndLeavesTheDataAlone) {
    TempDir dir;
    const fs::path data = dir.Path() / "data";
    const Exit exit = RunMergelane({"--headless", "--frames", "1", "--data-dir", data.string(), "--assets",
                                    dir.Path().string()});
    EXPECT_EQ(exit.status, 2);
    EXPECT_EQ(exit.err, "[error] no assets found: looked in --assets " + dir.Path().string() +
                            " (no manifest.json); pass --assets DIR or set MERGELANE_ASSETS\n");
    EXPECT_FALSE(fs::exists(data));
}

// The source tree's manifest lists what the folder holds and the version
// set in CMake: one added asset or a new version without a new manifest
// would ship a folder the manifest does not describe.
TEST(AssetDir, TheSourceManifestIsCurrent) {
    const fs::path tool = fs::path(MERGELANE_ASSET_DIR) / "../tools/make_manifest.py";
    const Exit check = RunProgram({.executable = "/usr/bin/env"}, {"python3", tool.string(), "--check"});
    EXPECT_EQ(check.status, 0) << check.err;
}

}  // namespace
}  // namespace app::testing
