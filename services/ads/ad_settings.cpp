/*
 * Turns the ad section of the settings JSON into an AdSettings and answers which formats have
 * header-bidding ids. The enum parsers look names up in constant tables through ByName, and
 * ReadAdSettings passes them to the field reader along with references to the members they fill.
 * The nested placement object has a reader of its own, which the outer one calls when it meets
 * that key.
 */
#include "services/ads/ad_settings.h"

#include <array>
#include <utility>

#include "services/core/json_fields.h"

namespace Ostrevan {
namespace {

// Compares exactly, including case, and returns the first match: "TopLeft" is found, while
// "topleft" gives nullopt. The tables are short enough for a linear search.
template <class E, std::size_t N>
std::optional<E> ByName(std::string_view name, const std::array<std::pair<std::string_view, E>, N>& table) {
    for (const auto& [text, value] : table) {
        if (text == name) return value;
    }
    return std::nullopt;
}

// The count must equal the number of rows. Too many rows do not compile, but too few leave entries
// with an empty name, which would then match an empty string. The same holds for the tables below.
constexpr std::array<std::pair<std::string_view, PlayOnLogoPosition>, 9> kLogoPositions{{
    {"TopLeft", PlayOnLogoPosition::TopLeft},
    {"TopCenter", PlayOnLogoPosition::TopCenter},
    {"TopRight", PlayOnLogoPosition::TopRight},
    {"CenterLeft", PlayOnLogoPosition::CenterLeft},
    {"Centered", PlayOnLogoPosition::Centered},
    {"CenterRight", PlayOnLogoPosition::CenterRight},
    {"BottomLeft", PlayOnLogoPosition::BottomLeft},
    {"BottomCenter", PlayOnLogoPosition::BottomCenter},
    {"BottomRight", PlayOnLogoPosition::BottomRight},
}};

}  // namespace

std::optional<AdInitializationOrder> ParseAdInitializationOrder(std::string_view name) {
    // Six rows cover each order of three formats, 3 x 2 x 1. The names are the spelling used in
    // the settings JSON, so renaming one breaks existing assets.
    static constexpr std::array<std::pair<std::string_view, AdInitializationOrder>, 6> kOrders{{
        {"Inter_Reward_Banner", AdInitializationOrder::Inter_Reward_Banner},
        {"Inter_Banner_Reward", AdInitializationOrder::Inter_Banner_Reward},
        {"Reward_Inter_Banner", AdInitializationOrder::Reward_Inter_Banner},
        {"Reward_Banner_Inter", AdInitializationOrder::Reward_Banner_Inter},
        {"Banner_Inter_Reward", AdInitializationOrder::Banner_Inter_Reward},
        {"Banner_Reward_Inter", AdInitializationOrder::Banner_Reward_Inter},
    }};
    return ByName(name, kOrders);
}

std::optional<BannerPosition> ParseBannerPosition(std::string_view name) {
    // The rows are in a different order from the logo table, which is harmless because the lookup
    // goes by name and each row carries its own value.
    static constexpr std::array<std::pair<std::string_view, BannerPosition>, 9> kPositions{{
        {"TopLeft", BannerPosition::TopLeft},
        {"TopCenter", BannerPosition::TopCenter},
        {"TopRight", BannerPosition::TopRight},
        {"Centered", BannerPosition::Centered},
        {"CenterLeft", BannerPosition::CenterLeft},
        {"CenterRight", BannerPosition::CenterRight},
        {"BottomLeft", BannerPosition::BottomLeft},
        {"BottomCenter", BannerPosition::BottomCenter},
        {"BottomRight", BannerPosition::BottomRight},
    }};
    return ByName(name, kPositions);
}

// Gives the lookup a plain function whose address ReadAdSettings can pass to Enum.
std::optional<PlayOnLogoPosition> ParsePlayOnLogoPosition(std::string_view name) {
    return ByName(name, kLogoPositions);
}

bool AdSettings::HasAPSKey(AdType adType) const {
    // A slot id is of no use without the app id, so this test comes before the slots. With the app
    // id and only the banner slot set, Banner gives true, and Interstitial and Rewarded give
    // false.
    if (AOS_APS_AppID.empty()) return false;
    switch (adType) {
        case AdType::Banner: return !AOS_APS_BN_SlotID.empty();
        case AdType::Interstitial: return !AOS_APS_IS_SlotID.empty();
        case AdType::Rewarded: return !AOS_APS_RV_SlotID.empty();
        // The switch compares the whole value, so a combination of formats matches no case and
        // ends here.
        default: return false;
    }
}

void ReadAdSettings(const nlohmann::json& json, AdSettings& s) {
    // Declared before the outer reader because the playOnPosition callback below captures it by
    // reference; it must still exist when fields.Read runs.
    JsonFields position("KestruneSettings.adSettings.playOnPosition");
    position.Bool("useScreenPositioning", s.playOnPosition.useScreenPositioning)
        .Enum("playOnLogoAnchor", s.playOnPosition.playOnLogoAnchor, &ParsePlayOnLogoPosition)
        .Custom("playOnLogoOffset",
                [&](const nlohmann::json& value) {
                    // The JSON nests x and y in an object while the struct keeps two plain
                    // integers, so a small reader is built on the spot to map one to the other.
                    JsonFields offset("KestruneSettings.adSettings.playOnPosition.playOnLogoOffset");
                    offset.Int("x", s.playOnPosition.playOnLogoOffsetX).Int("y", s.playOnPosition.playOnLogoOffsetY);
                    offset.Read(value);
                })
        .Int("playOnLogoSize", s.playOnPosition.playOnLogoSize);

    // An unknown key is an error, so a new setting needs a line here as well as a member. The iOS
    // keys are bound for the same reason: the accessors of AdSettings do not use them, but an
    // asset that contains them must still load.
    JsonFields fields("KestruneSettings.adSettings");
    fields.Bool("initializeOnLoad", s.initializeOnLoad)
        .Bool("showBannerOnLoad", s.showBannerOnLoad)
        .Enum("adInitializationOrder", s.adInitializationOrder, &ParseAdInitializationOrder)
        .Float("adInitializationDelay", s.adInitializationDelay)
        .Float("interstitialInterval", s.interstitialInterval)
        .Bool("resetTimerOnRewarded", s.resetTimerOnRewarded)
        .Enum("bannerPosition", s.bannerPosition, &ParseBannerPosition)
        .String("AOS_IS_AdUnitID", s.AOS_IS_AdUnitID)
        .String("AOS_RV_AdUnitID", s.AOS_RV_AdUnitID)
        .String("AOS_BN_AdUnitID", s.AOS_BN_AdUnitID)
        .String("AOS_IS_Backup_AdUnitID", s.AOS_IS_Backup_AdUnitID)
        .String("AOS_RV_Backup_AdUnitID", s.AOS_RV_Backup_AdUnitID)
        .String("AOS_BN_Backup_AdUnitID", s.AOS_BN_Backup_AdUnitID)
        .String("AOS_APS_AppID", s.AOS_APS_AppID)
        .String("AOS_APS_IS_SlotID", s.AOS_APS_IS_SlotID)
        .String("AOS_APS_RV_SlotID", s.AOS_APS_RV_SlotID)
        .String("AOS_APS_BN_SlotID", s.AOS_APS_BN_SlotID)
        .String("AOS_PlayOnApiKey", s.AOS_PlayOnApiKey)
        .String("AOS_AdvertyApiKey", s.AOS_AdvertyApiKey)
        .String("iOS_IS_AdUnitID", s.iOS_IS_AdUnitID)
        .String("iOS_RV_AdUnitID", s.iOS_RV_AdUnitID)
        .String("iOS_BN_AdUnitID", s.iOS_BN_AdUnitID)
        .String("iOS_IS_Backup_AdUnitID", s.iOS_IS_Backup_AdUnitID)
        .String("iOS_RV_Backup_AdUnitID", s.iOS_RV_Backup_AdUnitID)
        .String("iOS_BN_Backup_AdUnitID", s.iOS_BN_Backup_AdUnitID)
        .String("iOS_APS_AppID", s.iOS_APS_AppID)
        .String("iOS_APS_IS_SlotID", s.iOS_APS_IS_SlotID)
        .String("iOS_APS_RV_SlotID", s.iOS_APS_RV_SlotID)
        .String("iOS_APS_BN_SlotID", s.iOS_APS_BN_SlotID)
        .String("iOS_PlayOnApiKey", s.iOS_PlayOnApiKey)
        .String("iOS_storeID", s.iOS_storeID)
        .String("iOS_AdvertyApiKey", s.iOS_AdvertyApiKey)
        .Bool("showPlayOnAfterInterstitial", s.showPlayOnAfterInterstitial)
        .Int("playOnInterstitialCount", s.playOnInterstitialCount)
        .Custom("playOnPosition", [&](const nlohmann::json& value) { position.Read(value); })
        .Bool("initializeAdvertyOnAwake", s.initializeAdvertyOnAwake)
        .String("apsMediationNetwork", s.apsMediationNetwork);
    // The JSON is first handed over here; the calls above only supply keys, targets and parsers.
    // The callbacks hold references to s and position, so this has to run before the function
    // returns.
    fields.Read(json);
}

}  // namespace Ostrevan
