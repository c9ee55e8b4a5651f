/*
 * Sorts durations into a fixed set of bins, each one percent wider than the one before, so memory
 * does not grow with the count. Percentiles are therefore approximate, while the smallest and
 * largest values are kept exactly.
 */
#include "app/frame_stats.h"

#include <algorithm>
#include <cmath>

namespace app {
namespace {

constexpr double kSmallestMs = 0.001;
const double kBinWidth = std::log(1.01);

int BinOf(double milliseconds, int bins) {
    // Written as a negation so that NaN lands in bin 0 too, along with values whose logarithm
    // would not be positive.
    if (!(milliseconds > kSmallestMs)) return 0;
    const double bin = std::log(milliseconds / kSmallestMs) / kBinWidth;
    // Capped before the cast, since a huge or infinite value would not fit an int.
    return static_cast<int>(std::min(bin, static_cast<double>(bins - 1)));
}

// The geometric middle of a bin.
double MiddleOf(int bin) { return kSmallestMs * std::exp((bin + 0.5) * kBinWidth); }

}  // namespace

void DurationFigures::Add(double milliseconds) {
    milliseconds = std::max(milliseconds, 0.0);
    ++_bins[static_cast<std::size_t>(BinOf(milliseconds, kBins))];
    _min = _count == 0 ? milliseconds : std::min(_min, milliseconds);
    _max = _count == 0 ? milliseconds : std::max(_max, milliseconds);
    ++_count;
}

std::optional<double> DurationFigures::Max() const {
    if (_count == 0) return std::nullopt;
    return _max;
}

std::optional<double> DurationFigures::Percentile(double fraction) const {
    if (_count == 0) return std::nullopt;
    // The rank counts from 1: a fraction of 0.95 over 10 durations gives ceil(9.5) = 10, and a
    // fraction of 0 still gives 1.
    const auto rank = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(fraction * static_cast<double>(_count))));
    std::int64_t seen = 0;
    for (int bin = 0; bin < kBins; ++bin) {
        seen += _bins[static_cast<std::size_t>(bin)];
        // Clamped to what was seen, so that one duration reads as itself.
        if (seen >= rank) return std::clamp(MiddleOf(bin), _min, _max);
    }
    return _max;
}

}  // namespace app
