#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "lab/sim_player.h"

namespace lab {

struct PlayerLine {
    int player = 0;
    std::string policy;
    std::uint64_t seed = 0;
    PlayerOutcome outcome;
};

nlohmann::json PlayerJson(const PlayerLine& line);
PlayerLine PlayerFrom(const nlohmann::json& json);

// The stages where a policy needed more than `stallAttempts` attempts, and
// those that no policy won within that many: the walls.
struct Stall {
    std::string policy;
    int stage = 0;
    int players = 0;      // who reached the stage
    int worst = 0;        // most attempts one of them needed (or has made, unwon)
    double mean = 0;      // attempts per player there
    int unwon = 0;        // players who never won it
};
std::vector<Stall> FindStalls(const std::vector<AttemptRow>& rows, int stallAttempts);
// One "wall" finding per stage no policy won in `stallAttempts` attempts.
std::vector<Finding> FindWalls(const std::vector<AttemptRow>& rows, int stallAttempts);

// summary.json: per policy the players, stages reached, attempts and play
// time, win rate and attempts per stage, the stalls and every finding.
nlohmann::json Summarize(const std::vector<AttemptRow>& rows, const std::vector<PlayerLine>& players,
                         const std::vector<Finding>& findings, int stallAttempts);

}  // namespace lab
