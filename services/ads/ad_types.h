#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Ostrevan {

// A set of ad formats.
enum class AdType : std::uint8_t { Banner = 1, Interstitial = 2, Rewarded = 4, All = 7 };

constexpr AdType operator|(AdType a, AdType b) {
    return static_cast<AdType>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr AdType operator&(AdType a, AdType b) {
    return static_cast<AdType>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
constexpr AdType operator~(AdType a) { return static_cast<AdType>(~static_cast<std::uint8_t>(a) & 7); }
constexpr bool HasAll(AdType set, AdType bits) { return (set & bits) == bits; }
constexpr bool HasAny(AdType set, AdType bits) { return static_cast<std::uint8_t>(set & bits) != 0; }

// Three 2-bit format indices packed as first * 128 + second * 16 + third * 2,
// where 0 is the banner, 1 the interstitial and 2 the rewarded format.
enum class AdInitializationOrder : std::uint16_t {
    Inter_Reward_Banner = 161,
    Inter_Banner_Reward = 140,
    Reward_Inter_Banner = 273,
    Reward_Banner_Inter = 266,
    Banner_Inter_Reward = 84,
    Banner_Reward_Inter = 98,
};

std::optional<AdInitializationOrder> ParseAdInitializationOrder(std::string_view name);

// Where the mediation service places the banner (its own numbering).
enum class BannerPosition {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    Centered = 3,
    CenterLeft = 4,
    CenterRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
};

std::optional<BannerPosition> ParseBannerPosition(std::string_view name);

// The audio-logo network's screen positions.
enum class PlayOnLogoPosition {
    TopLeft,
    TopCenter,
    TopRight,
    CenterLeft,
    Centered,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
};

std::optional<PlayOnLogoPosition> ParsePlayOnLogoPosition(std::string_view name);

}  // namespace Ostrevan
