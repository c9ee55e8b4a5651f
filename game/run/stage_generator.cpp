#include "game/run/stage_generator.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/units/unit_stats.h"

namespace game {
namespace {

std::uint64_t Truncated(float value) {
    if (!(value > 0.0f)) return 0;
    // 2^64 is the first float past the range.
    if (value >= 18446744073709551616.0f) return UINT64_MAX;
    return static_cast<std::uint64_t>(value);
}

struct Basis {
    bool fromColumns;  // the column total instead of the best single unit
    int gLow;
    int gHigh;
};

Basis BasisOf(int balance) {
    switch (balance) {
        case 0: return {false, 6, 8};
        case 1: return {false, 7, 9};
        case 3: return {true, 11, 13};
        case 5: return {false, 9, 10};
        case 7: return {true, 12, 15};
        default: return {false, 8, 11};  // 2, 4 and 6
    }
}

}  // namespace

int EngineDraws::Int(int a, int b) { return engine::Random::Range(a, b); }

float EngineDraws::Real(float a, float b) { return engine::Random::Range(a, b); }

std::string GenerateStage(int level, const ArmyStrength& army, int highLevel, StageDraws& draws) {
    const std::uint64_t oneKillCut = army.oneKillCut;

    int balance = (level - 5) % 8;
    if (level % 11 == 0) balance = draws.Int(0, 3);
    engine::Log::Info(fmt::format("balanceLevel = {}", balance));

    const Basis basis = BasisOf(balance);
    const std::uint64_t wallBasis = basis.fromColumns ? army.totalDamage : army.bestDamage;
    if (balance == 3) engine::Log::Info("어려움");
    if (balance == 7) engine::Log::Info("매우어려움");

    const int tier = level < 80 ? level / 5 : 15;
    const int enemyRows = draws.Int(tier + 4, tier + 11);
    const int wallRows = draws.Int(3, 6);

    std::vector<std::string> entries;
    entries.reserve(static_cast<std::size_t>(5 * (enemyRows + wallRows) + 1));
    const float low = static_cast<float>(oneKillCut / 4);
    const float high = static_cast<float>(oneKillCut / 2);
    for (int row = 0; row < enemyRows; ++row) {
        for (int column = 0; column < 5; ++column) {
            entries.push_back(fmt::format("{}{}", Truncated(draws.Real(low, high)),
                                          column < 4 ? " " : "\n"));
        }
    }

    const int slots = 5 * enemyRows;
    // The break only shapes the stored text: the reader takes both alike.
    auto scatter = [&](int countLow, int countHigh, auto&& token) {
        const int count = draws.Int(countLow, countHigh);
        for (int n = 0; n < count; ++n) {
            const int h = draws.Int(0, slots);
            const int i = draws.Int(0, slots);
            const char* end = h > 0 && h % 5 == 0 ? "\n" : " ";
            entries[static_cast<std::size_t>(i)] = token() + end;
        }
    };
    scatter(3, 10, [] { return std::string("R"); });
    scatter(0, 3, [] { return std::string("T"); });
    scatter(1, 6, [] { return std::string("W"); });
    if (balance > 2) {
        // A board that never reached level 3 has no range to draw from: the
        // cage then holds the best level reached. The draw is made all the
        // same, so that later draws do not depend on the save.
        scatter(0, 3, [&] {
            int cageLevel = draws.Int(3, std::max(highLevel, 4));
            if (highLevel <= 3) cageLevel = std::max(highLevel - 1, 0);
            return "A" + std::to_string(cageLevel);
        });
    }

    const int g = draws.Int(basis.gLow, basis.gHigh);
    const std::uint64_t budget = SaturatingMul(wallBasis, static_cast<std::uint64_t>(g)) / 10;
    std::array<std::uint64_t, 5> remaining;
    remaining.fill(budget);
    const auto rows = static_cast<std::uint64_t>(wallRows);
    for (int row = 0; row + 1 < wallRows; ++row) {
        for (std::size_t column = 0; column < 5; ++column) {
            std::uint64_t& left = remaining[column];
            // Single-precision bounds can round above what is left; a share
            // never takes more than that, so the column still sums to the budget.
            const std::uint64_t share = std::min(
                Truncated(draws.Real(static_cast<float>(left / rows), static_cast<float>(left))),
                left);
            left -= share;
            entries.push_back(fmt::format("{}{}", share, column < 4 ? " " : "\n"));
        }
    }
    for (std::size_t column = 0; column < 5; ++column) {
        entries.push_back(fmt::format("{}{}", remaining[column], column < 4 ? " " : ""));
    }
    if (level % 11 == 0) entries.emplace_back(" B");

    std::string description;
    for (const std::string& entry : entries) description += entry;
    return description;
}

}  // namespace game
