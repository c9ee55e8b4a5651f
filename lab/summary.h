#pragma once

#include <map>
#include <span>
#include <string>
#include <utility>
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

// A stage where a policy needed more attempts than the bound.
struct Stall {
    std::string policy;
    int stage = 0;
    int players = 0;      // who reached the stage
    int worst = 0;        // most attempts one of them needed (or has made, unwon)
    double mean = 0;      // attempts per player there
    int unwon = 0;        // players who never won it
};

// What summary.json says of the attempts, folded in one player at a time: it
// holds a few numbers per policy and stage, however many rows a run has.
class AttemptSummary {
public:
    // A stage needing more than `stallAttempts` attempts is a stall.
    explicit AttemptSummary(int stallAttempts) : _stallAttempts(stallAttempts) {}

    // Every row of one player.
    void AddPlayer(std::span<const AttemptRow> rows);
    std::size_t Attempts() const { return _attempts; }
    // The stages where a policy needed more than the bound, and one "wall"
    // finding per stage that no policy won within it.
    std::vector<Stall> Stalls() const;
    std::vector<Finding> Walls() const;
    // summary.json: per policy the players, stages reached, attempts and
    // play time, and per stage its attempts, wins and players; the stalls and
    // every finding.
    nlohmann::json Json(const std::vector<PlayerLine>& players, const std::vector<Finding>& findings) const;

private:
    struct StageFigures {
        int attempts = 0;  // all players' tries
        int wins = 0;
        int players = 0;  // who reached the stage
        int worst = 0;    // most attempts one of them needed (or has made, unwon)
        int unwon = 0;    // players who never won it
        bool wonInBound = false;
        bool boss = false;
    };
    int _stallAttempts;
    std::size_t _attempts = 0;
    std::map<std::pair<std::string, int>, StageFigures> _stages;  // by policy and stage level
};

}  // namespace lab
