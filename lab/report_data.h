#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <random>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lab/sim_player.h"

namespace lab {

// Counts of values in bins a few per cent wide on a log scale, kept only where
// values fell: a median to within a bin of any number of values, in a size
// that depends on their spread alone.
class LogHistogram {
public:
    void Add(double value);
    void Merge(const LogHistogram& other);
    // The middle of the bin that holds the median; 0 when empty or when at
    // least half the values are 0 or less.
    double Median() const;
    std::uint64_t Count() const { return _count; }

private:
    std::map<int, std::uint64_t> _bins;  // bin -> values in it; the lowest key for values <= 0
    std::uint64_t _count = 0;
};

// How many players stand at each stage level: its quartiles exactly.
class StageCounts {
public:
    void Add(int stage, std::uint64_t players = 1);
    void Merge(const StageCounts& other);
    std::uint64_t Count() const { return _count; }
    // The lowest stage level that at least `share` of the players have not
    // passed (0 when there are none).
    int Quantile(double share) const;

private:
    std::map<int, std::uint64_t> _players;
    std::uint64_t _count = 0;
};

// What the report's plots draw beyond summary.json, folded in one player at
// a time so that its size depends on the policies and stages, not on the
// players or attempts: the stage reached over play time, a few players' own
// progress, coins and wood over time, a sample of the armies against their
// lanes, ads per stage and when the starter pack came.
// Written as report_data.json for tools/lab_report.py.
class ReportData {
public:
    // Every row of one player.
    void AddPlayer(std::span<const AttemptRow> rows);
    nlohmann::json Json() const;

    // How many players' own progress lines, and army-lane points, each policy keeps.
    static constexpr std::size_t kSampledPlayers = 30;
    static constexpr std::size_t kSampledAttempts = 4000;
    // What changes over play time (the stage reached, coins and wood) is kept
    // in at most this many bins of it: their width doubles as players play longer.
    static constexpr std::size_t kTimeBins = 120;

private:
    struct Purse {
        LogHistogram coins, wood;
    };
    struct AdCounts {
        double videos = 0, interstitials = 0;
        int players = 0;
    };
    // Each bin of play time: the stage reached at its end by each player
    // still playing then, and the last stage of each who stopped within it.
    // A player who has stopped counts, at his last stage, in every later
    // bin, so the median is of all players, not of those who got that far.
    struct Progress {
        StageCounts playing, stopped;
    };
    struct Policy {
        std::vector<Progress> progress;  // by bin of play time
        std::vector<std::vector<std::array<double, 2>>> sampledPlayers;  // [play seconds, stage reached]
        std::vector<Purse> purse;  // by bin of play time
        std::vector<std::array<double, 3>> strength;  // enemy hit points, army's, won (1) or not (0)
        std::uint64_t strengthSeen = 0;
        std::map<int, AdCounts> ads;  // stage -> counts at a player's last attempt there
        std::map<int, int> starterShown, starterClaimed;  // stage level -> players who first met it there
    };
    // The bin of play time `seconds` falls in, once the bins are wide enough to hold it.
    std::size_t BinOf(double seconds);
    void AddProgress(std::span<const AttemptRow> rows, Policy& policy);

    std::map<std::string, Policy> _policies;
    double _binSeconds = 60.0;
    std::mt19937_64 _sampling{0x5eed};
};

}  // namespace lab
