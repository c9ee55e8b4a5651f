#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace game::starter_pack {

using Clock = std::chrono::system_clock;

inline constexpr int kTargetRVCount = 3;
inline constexpr std::chrono::hours kOfferLength{24};

// The stored end time: 100 ns ticks since 0001-01-01 UTC, marked (bit 63 set,
// bit 62 clear) as a local clock time, in decimal.
std::string EncodeEndTime(Clock::time_point end);
// Nothing for text that is not such a value.
std::optional<Clock::time_point> DecodeEndTime(std::string_view text);

// "hh:mm:ss" of the time left, the hours without whole days.
std::string FormatRemaining(Clock::duration remaining);

}  // namespace game::starter_pack
