/*
 * Folds attempt rows into figures per policy and stage level, and draws stalls, walls and the
 * summary JSON from them. AddPlayer gathers one player's rows and merges them into _stages, which
 * the other methods of the class only read. Each call counts as one more player at the stages it
 * meets, so a player's rows must all come in one call. PlayerJson and PlayerFrom turn a player's
 * line into JSON and back.
 */
#include "lab/summary.h"

#include <algorithm>
#include <map>

#include "lab/attempt_table.h"

namespace lab {

// stepWallSeconds is left out, so a line read back by PlayerFrom has 0 there.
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

// An absent key falls back to its default, but value() throws when the JSON is not an object.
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

void AttemptSummary::AddPlayer(std::span<const AttemptRow> rows) {
    // This player's tries at each stage, and whether one was won: a stage
    // met again after progress was lost counts as one stay.
    struct Tries {
        int tries = 0;
        int wins = 0;
        bool boss = false;
    };
    std::map<std::pair<std::string, int>, Tries> tries;
    for (const AttemptRow& row : rows) {
        Tries& t = tries[{row.policy, row.stage}];
        ++t.tries;
        if (row.result == "won") ++t.wins;
        t.boss = t.boss || row.boss;
    }
    _attempts += rows.size();
    for (const auto& [key, t] : tries) {
        StageFigures& s = _stages[key];
        s.attempts += t.tries;
        s.wins += t.wins;
        ++s.players;
        // A maximum over players, not a sum: players with 3 and 12 tries give 15 attempts, a worst
        // of 12 and a mean of 7.5.
        s.worst = std::max(s.worst, t.tries);
        if (t.wins == 0) ++s.unwon;
        // The bound is held against all of the player's tries at the stage, also those made after
        // a win. With a bound of 10, a win among 10 tries counts and a win among 11 does not.
        s.wonInBound = s.wonInBound || (t.wins > 0 && t.tries <= _stallAttempts);
        s.boss = s.boss || t.boss;
    }
}

std::vector<Stall> AttemptSummary::Stalls() const {
    std::vector<Stall> stalls;
    for (const auto& [key, s] : _stages) {
        // Exactly as many tries as the bound is no stall; it takes one more.
        if (s.worst <= _stallAttempts) continue;
        // AddPlayer counts a player whenever it makes an entry, so the mean never divides by zero.
        stalls.push_back({.policy = key.first,
                          .stage = key.second,
                          .players = s.players,
                          .worst = s.worst,
                          .mean = static_cast<double>(s.attempts) / s.players,
                          .unwon = s.unwon});
    }
    return stalls;
}

std::vector<Finding> AttemptSummary::Walls() const {
    // A stage is a wall when nobody, of any policy, won it within the bound.
    std::map<int, bool> wonInBound;
    std::map<int, int> mostTries;
    for (const auto& [key, s] : _stages) {
        // The first policy met at a stage creates its entries as false and 0; later ones fold into
        // the same level.
        wonInBound[key.second] = wonInBound[key.second] || s.wonInBound;
        mostTries[key.second] = std::max(mostTries[key.second], s.worst);
    }
    std::vector<Finding> walls;
    for (const auto& [stage, won] : wonInBound) {
        // A stage not won is no wall until some player has gone past the bound. With a bound of
        // 10, a stage left after 4 tries is passed over and one with 11 is reported.
        if (won || mostTries[stage] <= _stallAttempts) continue;
        walls.push_back({.kind = "wall",
                         .stage = stage,
                         .detail = "no policy won stage level " + std::to_string(stage) + " within " +
                                   std::to_string(_stallAttempts) + " attempts (most made: " +
                                   std::to_string(mostTries[stage]) + ")"});
    }
    return walls;
}

nlohmann::json AttemptSummary::Json(const std::vector<PlayerLine>& players, const std::vector<Finding>& findings) const {
    nlohmann::json summary;
    summary["players"] = players.size();
    summary["attempts"] = _attempts;
    summary["stall_attempts"] = _stallAttempts;

    std::map<std::string, std::vector<const PlayerLine*>> byPolicy;
    // The pointers lead into the caller's vector, which outlives this map.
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
        // An even count takes the upper of the two middle values: 3, 5, 8 and 9 give 8. A policy
        // is in byPolicy only with at least one line, so reached is never empty.
        policies[policy] = {{"players", lines.size()},
                            {"stage_reached_median", reached[reached.size() / 2]},
                            {"stage_reached_min", reached.front()},
                            {"stage_reached_max", reached.back()},
                            {"attempts_mean", attempts / n},
                            {"play_hours_mean", seconds / n / 3600.0}};
    }
    for (const auto& [key, s] : _stages) {
        const auto& [policy, stage] = key;
        // A policy that has attempts but no line in players gets its entry here, with stages
        // alone.
        policies[policy]["stages"][std::to_string(stage)] = {
            {"attempts", s.attempts},
            {"wins", s.wins},
            {"players", s.players},
            {"boss", s.boss},
            {"win_rate", static_cast<double>(s.wins) / s.attempts}};
    }
    summary["policies"] = policies;

    nlohmann::json stalls = nlohmann::json::array();
    for (const Stall& s : Stalls()) {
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
    // Walls are worked out here and added to the caller's findings, so passing them in too would
    // list them twice.
    for (const Finding& f : Walls()) found.push_back(FindingJson(f));
    summary["findings"] = found;
    return summary;
}

}  // namespace lab
