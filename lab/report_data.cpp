#include "lab/report_data.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace lab {
namespace {

constexpr double kBinsPerDecade = 100.0;  // bins 2.3 % wide
constexpr int kNotPositive = INT_MIN;

}  // namespace

void LogHistogram::Add(double value) {
    ++_count;
    ++_bins[value > 0 ? static_cast<int>(std::floor(std::log10(value) * kBinsPerDecade)) : kNotPositive];
}

void LogHistogram::Merge(const LogHistogram& other) {
    _count += other._count;
    for (const auto& [bin, n] : other._bins) _bins[bin] += n;
}

double LogHistogram::Median() const {
    std::uint64_t seen = 0;
    for (const auto& [bin, n] : _bins) {
        seen += n;
        if (2 * seen < _count) continue;  // the lower median
        return bin == kNotPositive ? 0.0 : std::pow(10.0, (bin + 0.5) / kBinsPerDecade);
    }
    return 0.0;
}

void ReportData::AddToPurse(const AttemptRow& row, Policy& policy) {
    auto bin = static_cast<std::size_t>(std::max(0.0, row.playSeconds) / _binSeconds);
    while (bin >= kTimeBins) {
        // Twice as wide: each pair of bins becomes one, in every policy.
        _binSeconds *= 2;
        bin /= 2;
        for (auto& [name, p] : _policies) {
            for (std::size_t i = 0; i < p.purse.size(); ++i) {
                if (i / 2 == i) continue;
                p.purse[i / 2].coins.Merge(p.purse[i].coins);
                p.purse[i / 2].wood.Merge(p.purse[i].wood);
                p.purse[i] = {};
            }
            p.purse.resize((p.purse.size() + 1) / 2);
        }
    }
    if (policy.purse.size() <= bin) policy.purse.resize(bin + 1);
    policy.purse[bin].coins.Add(row.coinsAfter);
    policy.purse[bin].wood.Add(row.woodAfter);
}

void ReportData::AddPlayer(std::span<const AttemptRow> rows) {
    if (rows.empty()) return;
    Policy& policy = _policies[rows.front().policy];
    std::map<int, double> reached;  // stage level -> play seconds when first reached
    std::map<int, std::pair<int, int>> lastAds;
    bool shown = false, claimed = false;
    for (const AttemptRow& row : rows) {
        if (row.result == "won") reached.emplace(row.stage + 1, row.playSeconds);
        lastAds[row.stage] = {row.videos, row.interstitials};
        if (row.starterShown && !std::exchange(shown, true)) ++policy.starterShown[row.stage];
        if (row.starterClaimed && !std::exchange(claimed, true)) ++policy.starterClaimed[row.stage];
        AddToPurse(row, policy);
        if (row.armyStrength > 0 && row.enemyStrength > 0) {
            // A uniform sample of every attempt seen (reservoir sampling).
            const std::array<double, 3> point{row.enemyStrength, row.armyStrength, row.result == "won" ? 1.0 : 0.0};
            const std::uint64_t seen = ++policy.strengthSeen;
            if (policy.strength.size() < kSampledAttempts) {
                policy.strength.push_back(point);
            } else if (const std::uint64_t at = _sampling() % seen; at < kSampledAttempts) {
                policy.strength[at] = point;
            }
        }
    }
    for (const auto& [stage, seconds] : reached) policy.reachSeconds[stage].Add(seconds);
    for (const auto& [stage, counts] : lastAds) {
        AdCounts& ads = policy.ads[stage];
        ads.videos += counts.first;
        ads.interstitials += counts.second;
        ++ads.players;
    }
    if (policy.sampledPlayers.size() < kSampledPlayers) {
        auto& line = policy.sampledPlayers.emplace_back();
        for (const auto& [stage, seconds] : reached) line.push_back({seconds, static_cast<double>(stage)});
    }
}

nlohmann::json ReportData::Json() const {
    nlohmann::json policies = nlohmann::json::object();
    for (const auto& [name, p] : _policies) {
        nlohmann::json& out = policies[name];
        out["reach_seconds_median"] = nlohmann::json::object();
        for (const auto& [stage, seconds] : p.reachSeconds) out["reach_seconds_median"][std::to_string(stage)] = seconds.Median();
        out["sampled_players"] = p.sampledPlayers;
        nlohmann::json purse = nlohmann::json::array();
        for (std::size_t i = 0; i < p.purse.size(); ++i) {
            if (p.purse[i].coins.Count() == 0) continue;
            purse.push_back({(i + 0.5) * _binSeconds, p.purse[i].coins.Median(), p.purse[i].wood.Median()});
        }
        out["purse"] = purse;
        out["strength"] = p.strength;
        out["ads"] = nlohmann::json::object();
        for (const auto& [stage, ads] : p.ads) {
            out["ads"][std::to_string(stage)] = {ads.videos / ads.players, ads.interstitials / ads.players};
        }
        const auto counts = [](const std::map<int, int>& byStage) {
            nlohmann::json json = nlohmann::json::object();
            for (const auto& [stage, n] : byStage) json[std::to_string(stage)] = n;
            return json;
        };
        out["starter_shown"] = counts(p.starterShown);
        out["starter_claimed"] = counts(p.starterClaimed);
    }
    return {{"purse_bin_seconds", _binSeconds}, {"policies", policies}};
}

}  // namespace lab
