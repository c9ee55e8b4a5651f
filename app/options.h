#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/time.h"

namespace app {

enum class Antialiasing { Auto, On, Off };
// What the game does while another window has the focus.
enum class Background { Pause, Run };

// What the command line asked for. Unset optionals mean "the default".
struct Options {
    bool headless = false;
    bool automation = false;
    // The engine's demo scene instead of the game, for looking at the renderer.
    bool demo = false;
    std::optional<std::filesystem::path> dataDir;
    // The assets folder; unset, it is looked for (app/asset_dir.h).
    std::optional<std::filesystem::path> assets;
    std::optional<std::uint64_t> seed;
    std::optional<engine::WallTime> now;
    std::optional<int> screenWidth;
    std::optional<int> screenHeight;
    std::optional<std::int64_t> frames;
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::filesystem::path> prefsFixture;
    // How long a flush waits for another program holding the store.
    std::optional<std::chrono::milliseconds> prefsWait;
    // Given: stored as the choice from now on (Auto forgets it).
    std::optional<Antialiasing> antialiasing;
    // Given: stored as the choice from now on.
    std::optional<Background> background;
};

// Either the options to run with, or the exit status to leave with at once
// (0 after --help or --version, non-zero after a bad command line; the
// message has already been printed).
struct ParsedCommandLine {
    Options options;
    std::optional<int> exitStatus;
};

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);

}  // namespace app
