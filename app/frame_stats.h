#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace app {

// Median, 99th percentile and largest of a series of durations, in
// milliseconds. Kept as a histogram of 1 % wide bins, so that a run of any
// length costs the same few kilobytes; the figures are within 0.5 % of the
// exact ones (the largest is exact).
class DurationFigures {
public:
    void Add(double milliseconds);
    void Clear() { *this = DurationFigures(); }

    std::int64_t Count() const { return _count; }
    // Nothing while empty.
    std::optional<double> Median() const { return Percentile(0.5); }
    std::optional<double> P99() const { return Percentile(0.99); }
    std::optional<double> Max() const;
    // The smallest recorded duration that at least `fraction` of them do not exceed.
    std::optional<double> Percentile(double fraction) const;

private:
    // 1 microsecond to well past a minute.
    static constexpr int kBins = 1900;

    std::array<std::uint32_t, kBins> _bins{};
    std::int64_t _count = 0;
    double _min = 0.0, _max = 0.0;
};

// What the `frames` request answers: each frame's own work, and the time
// from one frame's start to the next.
struct FrameStats {
    DurationFigures work;
    DurationFigures period;
};

}  // namespace app
