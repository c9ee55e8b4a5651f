#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lab/policy.h"
#include "lab/stall_watch.h"

namespace lab {

// Who plays, how, and for how long.
struct PlayerSetup {
    int id = 0;
    std::string policy = "greedy";
    std::uint64_t seed = 0;
    std::filesystem::path dataDir;
    // A store to start from instead of a fresh install (a prefs fixture).
    std::optional<std::filesystem::path> startStore;
    // Where the game is recorded as a replay, if anywhere, with its state
    // hash every this many frames.
    std::optional<std::filesystem::path> replay;
    int hashEvery = 600;
    // The balance overrides in force (Balance::Current), for the replay.
    nlohmann::json balance = nlohmann::json::object();
    std::optional<std::filesystem::path> assets;  // as `--assets` names them, if it does
    int stages = 100;             // stops once this stage level is reached
    int maxAttempts = 1000;       // stage attempts in all
    double maxGameSeconds = 1e9;  // of play, over every launch
    int restartEvery = 10;        // quit and relaunch after every this many stages won (0: never)
    StallWatch::Bounds stallBounds{};
    // Runs while the game is quit for a restart, before it is launched
    // again: what may happen to the data directory while the app is closed.
    std::function<void()> whileQuit;
};

// One stage attempt as the CSV has it.
struct AttemptRow {
    int player = 0;
    std::string policy;
    std::uint64_t seed = 0;
    int stage = 0;
    int attempt = 0;  // of this stage, from 1
    std::string result;  // "won", "lost" or "stalled"
    int coinsBefore = 0, coinsAfter = 0;
    int woodBefore = 0, woodAfter = 0;
    std::string army;  // unit levels sent, space separated
    double armyStrength = 0;  // hit points of the army
    int enemies = 0;
    double enemyStrength = 0;  // hit points of the lane's enemies
    bool boss = false;
    double seconds = 0;      // game seconds of the attempt
    double playSeconds = 0;  // game seconds played when it ended
    int videos = 0;          // rewarded videos watched so far
    int interstitials = 0;   // interstitials shown so far
    bool starterShown = false, starterClaimed = false;
};

// Something a designer must look at, not a figure.
struct Finding {
    std::string kind;  // "soft-lock", "crash", "progress-lost", "wall"
    int player = 0;
    std::string policy;
    std::uint64_t seed = 0;
    int stage = 0;
    double playSeconds = 0;
    std::string detail;
    std::string replay;  // the replay that shows it, when one was kept
};

struct PlayerOutcome {
    int stageReached = 0;
    int attempts = 0;
    double playSeconds = 0;
    std::int64_t frames = 0;
    double stepWallSeconds = 0;  // of the game's own steps
    std::string stopped;  // "stages", "attempts", "time", "soft-lock", "error: ..."
};

struct PlayerSinks {
    std::function<void(const AttemptRow&)> attempt;
    std::function<void(const Finding&)> finding;
};

// Plays one simulated player from its setup to a stop, in this process, by
// the policy the setup names or else by `policy`.
PlayerOutcome PlayPlayer(const PlayerSetup& setup, const PlayerSinks& sinks, std::unique_ptr<Policy> policy = nullptr);

}  // namespace lab
