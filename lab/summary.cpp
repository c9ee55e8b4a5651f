#include "lab/summary.h"

#include <algorithm>
#include <map>
#include <set>

#include "lab/attempt_table.h"

namespace lab {
namespace {

// Attempts of one player at one stage, and whether it was won.
struct StageTries {
    int tries = 0;
    bool won = false;
};
using Key = std::tuple<std::string, int, int>;  // policy, stage, player

std::map<Key, StageTries> TriesByStage(const std::vector<AttemptRow>& rows) {
    std::map<Key, StageTries> tries;
    for (const AttemptRow& row : rows) {
        StageTries& t = tries[{row.policy, row.stage, row.player}];
        ++t.tries;
        t.won = t.won || row.result == "won";
    }
    return tries;
}

}  // namespace

nlohmann::json PlayerJson(const PlayerLine& p) {
    return {{"player", p.player},
            {"policy", p.policy},
            {"seed", p.seed},
            {"stage_reached", p.outcome.stageReached},
            {"attempts", p.outcome.attempts},
            {"play_seconds", p.outcome.playSeconds},
            {"frames", p.outcome.frames},
            {"stopped", p.outcome.stopped}};
}

PlayerLine PlayerFrom(const nlohmann::json& j) {
    PlayerLine p;
    p.player = j.value("player", 0);
    p.policy = j.value("policy", "");
    p.seed = j.value("seed", std::uint64_t{0});
    p.outcome.stageReached = j.value("stage_reached", 0);
    p.outcome.attempts = j.value("attempts", 0);
    p.outcome.playSeconds = j.value("play_seconds", 0.0);
    p.outcome.frames = j.value("frames", std::int64_t{0});
    p.outcome.stopped = j.value("stopped", "");
    return p;
}

std::vector<Stall> FindStalls(const std::vector<AttemptRow>& rows, int stallAttempts) {
    std::map<std::pair<std::string, int>, Stall> byStage;
    for (const auto& [key, t] : TriesByStage(rows)) {
        const auto& [policy, stage, player] = key;
        Stall& s = byStage[{policy, stage}];
        s.policy = policy;
        s.stage = stage;
        ++s.players;
        s.worst = std::max(s.worst, t.tries);
        s.mean += t.tries;
        if (!t.won) ++s.unwon;
    }
    std::vector<Stall> stalls;
    for (auto& [key, s] : byStage) {
        s.mean /= s.players;
        if (s.worst > stallAttempts) stalls.push_back(s);
    }
    return stalls;
}

std::vector<Finding> FindWalls(const std::vector<AttemptRow>& rows, int stallAttempts) {
    // A stage is a wall when nobody, of any policy, won it within the bound.
    std::map<int, bool> wonInBound;
    std::map<int, int> mostTries;
    for (const auto& [key, t] : TriesByStage(rows)) {
        const int stage = std::get<1>(key);
        bool& won = wonInBound[stage];
        won = won || (t.won && t.tries <= stallAttempts);
        mostTries[stage] = std::max(mostTries[stage], t.tries);
    }
    std::vector<Finding> walls;
    for (const auto& [stage, won] : wonInBound) {
        if (won || mostTries[stage] <= stallAttempts) continue;
        walls.push_back({.kind = "wall",
                         .stage = stage,
                         .detail = "no policy won stage level " + std::to_string(stage) + " within " +
                                   std::to_string(stallAttempts) + " attempts (most made: " +
                                   std::to_string(mostTries[stage]) + ")"});
    }
    return walls;
}

nlohmann::json Summarize(const std::vector<AttemptRow>& rows, const std::vector<PlayerLine>& players,
                         const std::vector<Finding>& findings, int stallAttempts) {
    nlohmann::json summary;
    summary["players"] = players.size();
    summary["attempts"] = rows.size();
    summary["stall_attempts"] = stallAttempts;

    std::map<std::string, std::vector<const PlayerLine*>> byPolicy;
    for (const PlayerLine& p : players) byPolicy[p.policy].push_back(&p);
    nlohmann::json policies = nlohmann::json::object();
    for (const auto& [policy, lines] : byPolicy) {
        std::vector<int> reached;
        double seconds = 0, attempts = 0;
        for (const PlayerLine* p : lines) {
            reached.push_back(p->outcome.stageReached);
            seconds += p->outcome.playSeconds;
            attempts += p->outcome.attempts;
        }
        std::sort(reached.begin(), reached.end());
        const auto n = static_cast<double>(lines.size());
        policies[policy] = {{"players", lines.size()},
                            {"stage_reached_median", reached[reached.size() / 2]},
                            {"stage_reached_min", reached.front()},
                            {"stage_reached_max", reached.back()},
                            {"attempts_mean", attempts / n},
                            {"play_hours_mean", seconds / n / 3600.0}};
    }
    // Per policy and stage: attempts (all players' tries), wins.
    std::map<std::pair<std::string, int>, std::pair<int, int>> perStage;
    for (const AttemptRow& row : rows) {
        auto& [tries, wins] = perStage[{row.policy, row.stage}];
        ++tries;
        if (row.result == "won") ++wins;
    }
    for (const auto& [key, counts] : perStage) {
        const auto& [policy, stage] = key;
        auto& stages = policies[policy]["stages"];
        stages[std::to_string(stage)] = {{"attempts", counts.first},
                                         {"wins", counts.second},
                                         {"win_rate", static_cast<double>(counts.second) / counts.first}};
    }
    summary["policies"] = policies;

    nlohmann::json stalls = nlohmann::json::array();
    for (const Stall& s : FindStalls(rows, stallAttempts)) {
        stalls.push_back({{"policy", s.policy},
                          {"stage", s.stage},
                          {"players", s.players},
                          {"worst", s.worst},
                          {"mean", s.mean},
                          {"unwon", s.unwon}});
    }
    summary["stalls"] = stalls;
    nlohmann::json found = nlohmann::json::array();
    for (const Finding& f : findings) found.push_back(FindingJson(f));
    for (const Finding& f : FindWalls(rows, stallAttempts)) found.push_back(FindingJson(f));
    summary["findings"] = found;
    return summary;
}

}  // namespace lab
