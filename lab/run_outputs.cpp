/*
 * Merges a run's attempt rows and writes them out with the player lines, findings, summary and
 * plot data. The merge hands over one player's rows at a time, and one callback writes them to the
 * CSV and feeds both the tally and the plots, so the three agree after a single pass. The CSV is
 * put in place before the other files are opened, and a failure there returns its reason with
 * those untouched. The summary object is then read back for the lines on standard error.
 */
#include "lab/run_outputs.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <span>

#include <fmt/format.h>

#include "lab/attempt_table.h"
#include "lab/report.h"
#include "lab/report_data.h"

namespace lab {

// Parsing runs with exceptions off, so a bad line comes back as a discarded value and is passed
// over. A file that cannot be opened gives an empty list, the same as an empty file.
std::vector<nlohmann::json> ReadJsonLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        auto parsed = nlohmann::json::parse(line, nullptr, false);
        if (!parsed.is_discarded()) lines.push_back(std::move(parsed));
    }
    return lines;
}

std::string WriteOutputs(const std::filesystem::path& out, const std::vector<AttemptSource>& sources,
                         bool forgiveDamage, Outcomes& c, const OutputSettings& settings) {
    // Written aside and put in place whole, so that a merge that fails leaves
    // the attempts of an earlier run as they were.
    const auto csvPath = out / "attempts.csv";
    const auto csvAside = out / "attempts.csv.new";
    std::ofstream csv(csvAside);
    csv << AttemptHeader() << '\n';
    AttemptSummary tally(settings.stallAttempts);
    ReportData plots;
    const MergeResult merged = MergeByPlayer(sources, forgiveDamage, [&](std::span<const AttemptRow> rows) {
        for (const AttemptRow& row : rows) csv << AttemptLine(row) << '\n';
        tally.AddPlayer(rows);
        plots.AddPlayer(rows);
    });
    for (const std::string& warning : merged.warnings) fmt::print(stderr, "mergelane lab: {}\n", warning);
    // Closing flushes the buffered rows, so the check of the stream further down also catches a
    // write that fails at the very end.
    csv.close();
    if (!merged.error.empty()) {
        std::filesystem::remove(csvAside);
        return merged.error;
    }
    if (!csv) return fmt::format("cannot write {}", csvAside.string());
    std::error_code renamed;
    std::filesystem::rename(csvAside, csvPath, renamed);
    if (renamed) return fmt::format("cannot write {}: {}", csvPath.string(), renamed.message());

    // This reorders the caller's own list, so that the file's order does not depend on the order
    // in which the players were gathered.
    std::sort(c.players.begin(), c.players.end(), [](const auto& a, const auto& b) { return a.player < b.player; });
    std::ofstream players(out / "players.jsonl");
    for (const PlayerLine& p : c.players) players << PlayerJson(p).dump() << '\n';
    std::ofstream findings(out / "findings.jsonl");
    for (const Finding& f : c.findings) findings << FindingJson(f).dump() << '\n';
    nlohmann::json summary = tally.Json(c.players, c.findings);
    // Keys in `about` replace the tally's keys of the same name, and the pace figures set below
    // replace both.
    summary.update(settings.about);
    const std::optional<Pace>& pace = settings.pace;
    if (pace) {
        summary["wall_seconds"] = pace->wallSeconds;
        summary["jobs"] = pace->jobs;
        summary["cpu_seconds"] = pace->cpuSeconds;
        // The floor keeps the division finite when no processor time was measured: 1200 attempts
        // in 60 core-seconds give 20.
        summary["attempts_per_core_second"] = static_cast<double>(tally.Attempts()) / std::max(pace->cpuSeconds, 1e-9);
    }
    std::ofstream(out / "summary.json") << summary.dump(2) << '\n';
    std::ofstream data(out / "report_data.json");
    data << plots.Json().dump() << '\n';
    players.close();
    findings.close();
    data.close();
    if (!players || !findings || !data) return fmt::format("cannot write the results in {}", out.string());

    fmt::print(stderr, "{} players, {} stage attempts", c.players.size(), tally.Attempts());
    if (pace) {
        fmt::print(stderr, " in {:.1f} s on {} workers, {:.0f} core-seconds ({:.0f} attempts per core-second)",
                   pace->wallSeconds, pace->jobs, pace->cpuSeconds, summary["attempts_per_core_second"].get<double>());
    }
    fmt::print(stderr, "\n");
    // The typed reads throw if a finding lacks one of these fields or holds it as another type, so
    // they must match what the summary writes.
    for (const auto& f : summary["findings"]) {
        fmt::print(stderr, "finding: {} at stage level {} (player {}, {}): {}\n", f["kind"].get<std::string>(),
                   f["stage"].get<int>(), f["player"].get<int>(), f["policy"].get<std::string>(),
                   f["detail"].get<std::string>());
    }
    fmt::print(stderr, "wrote {}\n", (out / "summary.json").string());
    if (settings.report) MakeReport(out);
    return {};
}

}  // namespace lab
