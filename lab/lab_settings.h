#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace lab {

// What one `mergelane lab` run was asked for; every worker gets the same.
struct LabSettings {
    int players = 8;
    int stages = 100;
    std::filesystem::path out;
    std::vector<std::string> policies;
    std::uint64_t seed = 1;
    int jobs = 0;  // 0: one per core
    int maxAttempts = 1000;
    double maxGameHours = 1e6;
    int restartEvery = 10;
    int stallAttempts = 20;
    double attemptBoundSeconds = 900;
    double stillBoundSeconds = 180;
    std::optional<std::filesystem::path> startStore;
    std::optional<std::filesystem::path> assets;  // as `--assets` names them
    int shard = 0, shards = 1;  // this run plays shard K of N (player ranges)
    bool report = true;
    // Every player's replay is kept, not only those of flagged players.
    bool keepReplays = false;
    // Balance overrides (checked) and the name the run goes by in a joined report.
    nlohmann::json overrides = nlohmann::json::object();
    std::string label = "base";
    // Internal: this process is worker W, playing the players handed to it.
    std::optional<int> worker;

    // The players of this shard: [first, last).
    int FirstPlayer() const { return static_cast<int>(static_cast<std::int64_t>(players) * shard / shards); }
    int LastPlayer() const { return static_cast<int>(static_cast<std::int64_t>(players) * (shard + 1) / shards); }
    std::string PolicyOf(int player) const { return policies[static_cast<std::size_t>(player) % policies.size()]; }
    std::uint64_t SeedOf(int player) const { return seed * 1'000'003ULL + static_cast<std::uint64_t>(player); }
};

}  // namespace lab
