#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "services/ads/ad_settings.h"
#include "services/ads/ad_types.h"
#include "services/outside/ad_mediation.h"
#include "services/outside/header_bidding.h"

namespace Ostrevan {

class AdTypeBase;
class Banner;
class Interstitial;
class Rewarded;

// Makes the format object of one row (explicitly instantiated for the three).
template <class Format>
std::unique_ptr<AdTypeBase> MakeAdFormat();

// One of the mediation service's ad formats, as every part of the layer,
// the sandbox and the automation answers name and make it.
struct AdFormatRow {
    AdFormat kind;
    AdType type;
    // The ad information's format as the mediation service reports it.
    std::string_view mediationName;
    // The format's key in the automation protocol's answers.
    std::string_view automationName;
    const std::string& (AdSettings::*unitId)() const;
    // The first load's header bid: the slot, the kind and the size asked for.
    const std::string& (AdSettings::*bidSlotId)() const;
    HeaderBidding::Kind bidKind;
    int bidWidth, bidHeight;
    std::unique_ptr<AdTypeBase> (*make)();
    // The loader's lines: the creation's name, and what it writes when the
    // format exists already or is switched off.
    std::string_view creationName, alreadyLine, skippingLine;
};

// In the order of the loader's format indices (AdInitializationOrder).
inline constexpr auto kAdFormats = std::to_array<AdFormatRow>({
    {AdFormat::Banner, AdType::Banner, "BANNER", "banner", &AdSettings::bannerAdUnitId, &AdSettings::apsBannerSlotId,
     HeaderBidding::Kind::Banner, 320, 50, &MakeAdFormat<Banner>, "CreateBanner", "Banner is already initialized!",
     "Skipping banner initialization"},
    {AdFormat::Interstitial, AdType::Interstitial, "INTER", "interstitial", &AdSettings::interstitialAdUnitId,
     &AdSettings::apsInterstitialSlotId, HeaderBidding::Kind::Video, 320, 480, &MakeAdFormat<Interstitial>,
     "CreateInterstitial", "Interstitial is already initialized!!", "Skipping intersitial initialization"},
    {AdFormat::Rewarded, AdType::Rewarded, "REWARDED", "rewarded", &AdSettings::rewardedAdUnitId,
     &AdSettings::apsRewardedSlotId, HeaderBidding::Kind::Video, 320, 480, &MakeAdFormat<Rewarded>, "CreateRewarded",
     "Rewarded is already initialized!", "Skipping rewarded initialization"},
});

inline constexpr std::size_t kAdFormatCount = kAdFormats.size();

// The row of `kind`; every AdFormat has one.
constexpr std::size_t AdFormatIndex(AdFormat kind) {
    std::size_t index = 0;
    while (index + 1 < kAdFormatCount && kAdFormats[index].kind != kind) ++index;
    return index;
}
constexpr const AdFormatRow& AdFormatOf(AdFormat kind) { return kAdFormats[AdFormatIndex(kind)]; }

// The row whose mediation name is `mediationName`, or nothing.
constexpr const AdFormatRow* AdFormatNamed(std::string_view mediationName) {
    for (const AdFormatRow& row : kAdFormats) {
        if (row.mediationName == mediationName) return &row;
    }
    return nullptr;
}

}  // namespace Ostrevan
