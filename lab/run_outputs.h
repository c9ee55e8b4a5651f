#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lab/attempt_merge.h"
#include "lab/summary.h"

namespace lab {

// Each player's outcome and each finding: a line each, few enough to hold.
struct Outcomes {
    std::vector<PlayerLine> players;
    std::vector<Finding> findings;
};

// How fast a run played: a join has no such figures.
struct Pace {
    double wallSeconds = 0;
    // What the workers used, so that a machine shared with others still
    // gives the lab's own pace.
    double cpuSeconds = 0;
    int jobs = 0;
};

// What goes into DIR besides the rows.
struct OutputSettings {
    int stallAttempts = 20;
    bool report = true;
    std::optional<Pace> pace;
    nlohmann::json about;  // added to summary.json: the run's settings
};

// Writes DIR/attempts.csv (the rows of `sources` in player order),
// players.jsonl, findings.jsonl, summary.json, report_data.json and, where it
// can be made, report.html, and says on standard error what it wrote. The
// rows stream through: one player's at a time is held. `forgiveDamage`: a
// source cut short ends with a warning (a worker's file where it crashed),
// not the run. Returns why it could not, or nothing.
std::string WriteOutputs(const std::filesystem::path& out, const std::vector<AttemptSource>& sources,
                         bool forgiveDamage, Outcomes& c, const OutputSettings& settings);

// The JSON objects of a file of one a line; lines that are not one are skipped.
std::vector<nlohmann::json> ReadJsonLines(const std::filesystem::path& file);

}  // namespace lab
