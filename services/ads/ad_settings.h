#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "services/ads/ad_types.h"

namespace Ostrevan {

// Placement of the audio-logo ad.
struct PlayOnPosition {
    bool useScreenPositioning = false;
    PlayOnLogoPosition playOnLogoAnchor = PlayOnLogoPosition::TopLeft;
    int playOnLogoOffsetX = 0;
    int playOnLogoOffsetY = 150;
    int playOnLogoSize = 64;
};

// The ad configuration the publisher edits in the settings asset. An empty
// id or key switches its format off.
struct AdSettings {
    bool initializeOnLoad = true;
    bool showBannerOnLoad = true;
    AdInitializationOrder adInitializationOrder = AdInitializationOrder::Banner_Inter_Reward;
    float adInitializationDelay = 2.0f;
    float interstitialInterval = 30.0f;
    bool resetTimerOnRewarded = true;
    BannerPosition bannerPosition = BannerPosition::BottomCenter;

    std::string AOS_IS_AdUnitID, AOS_RV_AdUnitID, AOS_BN_AdUnitID;
    std::string AOS_IS_Backup_AdUnitID, AOS_RV_Backup_AdUnitID, AOS_BN_Backup_AdUnitID;
    std::string AOS_APS_AppID, AOS_APS_IS_SlotID, AOS_APS_RV_SlotID, AOS_APS_BN_SlotID;
    std::string AOS_PlayOnApiKey;
    std::string AOS_AdvertyApiKey;
    std::string iOS_IS_AdUnitID, iOS_RV_AdUnitID, iOS_BN_AdUnitID;
    std::string iOS_IS_Backup_AdUnitID, iOS_RV_Backup_AdUnitID, iOS_BN_Backup_AdUnitID;
    std::string iOS_APS_AppID, iOS_APS_IS_SlotID, iOS_APS_RV_SlotID, iOS_APS_BN_SlotID;
    std::string iOS_PlayOnApiKey;
    std::string iOS_storeID;
    std::string iOS_AdvertyApiKey;

    bool showPlayOnAfterInterstitial = true;
    int playOnInterstitialCount = 2;
    PlayOnPosition playOnPosition;
    bool initializeAdvertyOnAwake = true;
    // The header-bidding partner's own name of the mediation service that
    // delivers its bids; empty leaves the partner's default.
    std::string apsMediationNetwork;

    // The views the formats read: this build runs the Android configuration.
    const std::string& interstitialAdUnitId() const { return AOS_IS_AdUnitID; }
    const std::string& rewardedAdUnitId() const { return AOS_RV_AdUnitID; }
    const std::string& bannerAdUnitId() const { return AOS_BN_AdUnitID; }
    const std::string& playOnAPIKey() const { return AOS_PlayOnApiKey; }
    const std::string& advertyApiKey() const { return AOS_AdvertyApiKey; }
    const std::string& apsAppId() const { return AOS_APS_AppID; }
    const std::string& apsInterstitialSlotId() const { return AOS_APS_IS_SlotID; }
    const std::string& apsRewardedSlotId() const { return AOS_APS_RV_SlotID; }
    const std::string& apsBannerSlotId() const { return AOS_APS_BN_SlotID; }
    bool hasInterstitial() const { return !AOS_IS_AdUnitID.empty(); }
    bool hasRewarded() const { return !AOS_RV_AdUnitID.empty(); }
    bool hasBanner() const { return !AOS_BN_AdUnitID.empty(); }
    bool HasAPSKey() const { return !AOS_APS_AppID.empty(); }
    // Only for a single format; All and other sets answer false.
    bool HasAPSKey(AdType adType) const;
};

// Fills `settings` from the asset's "adSettings" object; the fields it
// leaves out keep their defaults. Throws std::invalid_argument naming the
// field that is unknown or of the wrong kind.
void ReadAdSettings(const nlohmann::json& json, AdSettings& settings);

}  // namespace Ostrevan
