/*
 * Boils the attempts of many players down to summaries for each policy and gives them as JSON.
 * AddPlayer takes one player's rows at a time, which must be in order of play time, and keeps
 * counts, histograms and samples instead of the rows. Time is cut into bins of one width shared by
 * all policies; when a play time falls past the last bin, BinOf doubles the width and folds the
 * data of every policy. A bin index therefore holds only until the next fold, and the stored bins
 * must be sized after BinOf is called.
 */
#include "lab/report_data.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace lab {
namespace {

constexpr double kBinsPerDecade = 100.0;  // bins 2.3 % wide
// Lower than the bin of any positive value, so Median's walk in key order meets zeros and
// negatives first.
constexpr int kNotPositive = INT_MIN;

}  // namespace

void LogHistogram::Add(double value) {
    ++_count;
    // 150 has the logarithm 2.176 and goes to bin 217, which spans about 147.9 to 151.4. Floor and
    // not a plain cast, which would put values just below 1 and just above it into the same bin 0.
    ++_bins[value > 0 ? static_cast<int>(std::floor(std::log10(value) * kBinsPerDecade)) : kNotPositive];
}

void LogHistogram::Merge(const LogHistogram& other) {
    _count += other._count;
    // Bins have the same bounds in every histogram, so merging loses nothing.
    for (const auto& [bin, n] : other._bins) _bins[bin] += n;
}

double LogHistogram::Median() const {
    std::uint64_t seen = 0;
    for (const auto& [bin, n] : _bins) {
        seen += n;
        // With two values in each of two bins, 2 * 2 reaches the count of 4 at the first, which is
        // the answer.
        if (2 * seen < _count) continue;  // the lower median
        // The middle of the bin on the log scale: bin 217 answers 10^2.175, about 149.6, for the
        // 150 that went in.
        return bin == kNotPositive ? 0.0 : std::pow(10.0, (bin + 0.5) / kBinsPerDecade);
    }
    return 0.0;
}

void StageCounts::Add(int stage, std::uint64_t players) {
    // Keeps stages without players out of the map, so Quantile can't answer one.
    if (players == 0) return;
    _players[stage] += players;
    _count += players;
}

void StageCounts::Merge(const StageCounts& other) {
    for (const auto& [stage, n] : other._players) Add(stage, n);
}

// The lowest stage at which the running count reaches the share. For players at stages 1, 2, 2 and
// 5, a quarter needs 1 and gives stage 1; half needs 2 and three quarters need 3, and both give
// stage 2. Without players the answer is 0.
int StageCounts::Quantile(double share) const {
    const double below = share * static_cast<double>(_count);
    std::uint64_t seen = 0;
    for (const auto& [stage, n] : _players) {
        seen += n;
        if (static_cast<double>(seen) >= below) return stage;
    }
    return 0;
}

std::size_t ReportData::BinOf(double seconds) {
    // Negative times go to the first bin.
    auto bin = static_cast<std::size_t>(std::max(0.0, seconds) / _binSeconds);
    while (bin >= kTimeBins) {
        // Twice as wide: each pair of bins becomes one, in every policy.
        _binSeconds *= 2;
        // Halving agrees with dividing anew: at 10 s a bin, 95 s is bin 9; at 20 s it is bin 4
        // either way.
        bin /= 2;
        for (auto& [name, p] : _policies) {
            for (std::size_t i = 1; i < p.purse.size(); ++i) {
                p.purse[i / 2].coins.Merge(p.purse[i].coins);
                p.purse[i / 2].wood.Merge(p.purse[i].wood);
                // Emptied at once because it becomes a target itself: bin 1 goes into bin 0, then
                // takes in bins 2 and 3. Left full, it would be counted twice.
                if (i / 2 != i) p.purse[i] = {};
            }
            // Rounded up, so 5 bins become 3 and the odd last one is kept.
            p.purse.resize((p.purse.size() + 1) / 2);
            // Who plays at the end of the wider bin is who played at the
            // end of its second half; who stopped, stopped in either half.
            for (std::size_t i = 0; i < p.progress.size(); ++i) {
                Progress& into = p.progress[i / 2];
                // Dropping the first half's players loses nobody: each is either playing at the
                // end of the second half too or among those who stopped in it.
                if (i % 2 == 1) into.playing = std::move(p.progress[i].playing);
                if (i / 2 != i) {
                    into.stopped.Merge(p.progress[i].stopped);
                    p.progress[i] = {};
                }
            }
            // A last bin without its second half: nobody was seen playing at its end.
            if (p.progress.size() % 2 == 1) p.progress[p.progress.size() / 2].playing = {};
            p.progress.resize((p.progress.size() + 1) / 2);
        }
    }
    return bin;
}

// Counts the player as playing at the end of each bin before the last, and as stopped once, in the
// last. The rows must not be empty.
void ReportData::AddProgress(std::span<const AttemptRow> rows, Policy& policy) {
    // Comes first, as it may change the bin width that the loop below uses.
    const std::size_t last = BinOf(rows.back().playSeconds);
    if (policy.progress.size() <= last) policy.progress.resize(last + 1);
    int reached = rows.front().stage;
    std::size_t row = 0;
    for (std::size_t bin = 0; bin < last; ++bin) {
        const double end = static_cast<double>(bin + 1) * _binSeconds;
        // `row` carries on from bin to bin, so the rows are gone through once.
        for (; row < rows.size() && rows[row].playSeconds <= end; ++row) {
            // Winning stage 4 means stage 5 is reached. The max keeps a win on an earlier stage
            // from lowering it.
            if (rows[row].result == "won") reached = std::max(reached, rows[row].stage + 1);
        }
        policy.progress[bin].playing.Add(reached);
    }
    for (; row < rows.size(); ++row) {
        if (rows[row].result == "won") reached = std::max(reached, rows[row].stage + 1);
    }
    policy.progress[last].stopped.Add(reached);
}

void ReportData::AddPlayer(std::span<const AttemptRow> rows) {
    if (rows.empty()) return;
    Policy& policy = _policies[rows.front().policy];
    AddProgress(rows, policy);
    std::map<int, std::pair<int, int>> lastAds;
    bool shown = false, claimed = false;
    for (const AttemptRow& row : rows) {
        // Overwritten and not summed: a stage's last row stands for the player's count there.
        lastAds[row.stage] = {row.videos, row.interstitials};
        // The exchange runs only on a row that has the flag, so each player counts once, at the
        // stage where it first appears.
        if (row.starterShown && !std::exchange(shown, true)) ++policy.starterShown[row.stage];
        if (row.starterClaimed && !std::exchange(claimed, true)) ++policy.starterClaimed[row.stage];
        const std::size_t bin = BinOf(row.playSeconds);
        if (policy.purse.size() <= bin) policy.purse.resize(bin + 1);
        policy.purse[bin].coins.Add(row.coinsAfter);
        policy.purse[bin].wood.Add(row.woodAfter);
        if (row.armyStrength > 0 && row.enemyStrength > 0) {
            // A uniform sample of every attempt seen (reservoir sampling).
            const std::array<double, 3> point{row.enemyStrength, row.armyStrength, row.result == "won" ? 1.0 : 0.0};
            // Counts this attempt too, so it gets a place with the chance of places to attempts
            // seen: with 1000 places, the 4000th has one in four.
            const std::uint64_t seen = ++policy.strengthSeen;
            if (policy.strength.size() < kSampledAttempts) {
                policy.strength.push_back(point);
            } else if (const std::uint64_t at = _sampling() % seen; at < kSampledAttempts) {
                policy.strength[at] = point;
            }
        }
    }
    for (const auto& [stage, counts] : lastAds) {
        AdCounts& ads = policy.ads[stage];
        ads.videos += counts.first;
        ads.interstitials += counts.second;
        ++ads.players;
    }
    // The first players added are the ones kept, so the order of the AddPlayer calls decides whose
    // lines appear.
    if (policy.sampledPlayers.size() < kSampledPlayers) {
        // Each stage level at the play time it was first reached.
        std::map<int, double> reached;
        for (const AttemptRow& row : rows) {
            // emplace leaves an existing entry alone, so a later win on the same stage doesn't
            // move the time.
            if (row.result == "won") reached.emplace(row.stage + 1, row.playSeconds);
        }
        auto& line = policy.sampledPlayers.emplace_back();
        for (const auto& [stage, seconds] : reached) line.push_back({seconds, static_cast<double>(stage)});
    }
}

nlohmann::json ReportData::Json() const {
    nlohmann::json policies = nlohmann::json::object();
    for (const auto& [name, p] : _policies) {
        nlohmann::json& out = policies[name];
        // At the end of each bin: the stage reached by the quarter, half and
        // three quarters of the players, those who stopped at their last.
        nlohmann::json progress = nlohmann::json::array();
        StageCounts stopped;
        for (std::size_t i = 0; i < p.progress.size(); ++i) {
            // Carried from bin to bin: a player who stopped keeps counting at the last stage
            // reached, so the quantiles don't drift towards those who play on.
            stopped.Merge(p.progress[i].stopped);
            // A copy, as this bin's players must not be carried into the next.
            StageCounts all = stopped;
            all.Merge(p.progress[i].playing);
            if (all.Count() == 0) continue;
            progress.push_back({static_cast<double>(i + 1) * _binSeconds, all.Quantile(0.25), all.Quantile(0.5),
                                all.Quantile(0.75), p.progress[i].playing.Count()});
        }
        out["progress"] = progress;
        out["sampled_players"] = p.sampledPlayers;
        nlohmann::json purse = nlohmann::json::array();
        for (std::size_t i = 0; i < p.purse.size(); ++i) {
            // Coins and wood are added together, so one count tells for both. Empty bins leave a
            // gap and not a false zero.
            if (p.purse[i].coins.Count() == 0) continue;
            // Placed at the middle of the bin, where progress is placed at its end.
            purse.push_back({(i + 0.5) * _binSeconds, p.purse[i].coins.Median(), p.purse[i].wood.Median()});
        }
        out["purse"] = purse;
        out["strength"] = p.strength;
        // Set even without any stage, so that the report finds an empty object and not null.
        out["ads"] = nlohmann::json::object();
        for (const auto& [stage, ads] : p.ads) {
            // An average over those who tried the stage. An entry is made only along with its
            // first player, so the divisor is at least 1.
            out["ads"][std::to_string(stage)] = {ads.videos / ads.players, ads.interstitials / ads.players};
        }
        const auto counts = [](const std::map<int, int>& byStage) {
            nlohmann::json json = nlohmann::json::object();
            // Stages become text keys, as a map with integer keys would turn into an array of
            // pairs.
            for (const auto& [stage, n] : byStage) json[std::to_string(stage)] = n;
            return json;
        };
        out["starter_shown"] = counts(p.starterShown);
        out["starter_claimed"] = counts(p.starterClaimed);
    }
    // The width goes along because folding may have changed it since the start.
    return {{"purse_bin_seconds", _binSeconds}, {"policies", policies}};
}

}  // namespace lab
