#pragma once

#include <string>
#include <string_view>

#include "engine/core/enum_names.h"

#include "services/ads/ad_types.h"

namespace Ostrevan {

// The mediation service's ad formats.
enum class AdFormat { Interstitial, Rewarded, Banner };

// What the mediation service tells about one ad.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;  // as the service names the format (AdFormatRow::mediationName)
    std::string networkName;
    std::string placement;
    double revenue = 0.0;
};

struct AdError {
    ENGINE_NAMED_NESTED_ENUM(Code, Unspecified = -1, NoFill = 204, NetworkError = -1000, DisplayFailed = -4205)
    Code code = Code::Unspecified;
    std::string message;
};
inline std::string_view ErrorCodeName(AdError::Code code) { return engine::EnumName(code, AdError::Code::Unspecified); }

struct AdReward {
    std::string label;
    int amount = 0;
};

// Notifications of the mediation service, called on the thread it delivers
// them on (not the main thread).
class AdMediationListener {
public:
    virtual ~AdMediationListener() = default;
    virtual void OnSdkInitialized() = 0;
    virtual void OnAdLoaded(AdFormat format, const std::string& adUnitId, const AdInfo& info) = 0;
    virtual void OnAdLoadFailed(AdFormat format, const std::string& adUnitId, const AdError& error) = 0;
    virtual void OnAdDisplayFailed(AdFormat format, const std::string& adUnitId, const AdError& error,
                                   const AdInfo& info) = 0;
    virtual void OnAdDisplayed(AdFormat format, const std::string& adUnitId, const AdInfo& info) = 0;
    virtual void OnAdHidden(AdFormat format, const std::string& adUnitId, const AdInfo& info) = 0;
    virtual void OnAdReceivedReward(const std::string& adUnitId, const AdReward& reward, const AdInfo& info) = 0;
    virtual void OnAdRevenuePaid(AdFormat format, const std::string& adUnitId, const AdInfo& info) = 0;
};

// The ad mediation service. Calls come from the main thread.
class AdMediation {
public:
    virtual ~AdMediation() = default;

    virtual void SetListener(AdMediationListener* listener) = 0;
    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void InitializeSdk() = 0;

    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void SetDoNotSell(bool doNotSell) = 0;
    virtual void SetIsAgeRestrictedUser(bool restricted) = 0;

    // Interstitial and rewarded.
    virtual bool IsReady(AdFormat format, const std::string& adUnitId) = 0;
    virtual void Load(AdFormat format, const std::string& adUnitId) = 0;
    virtual void Show(AdFormat format, const std::string& adUnitId) = 0;
    // Any format. The value is opaque to the layer (a header-bidding answer).
    virtual void SetLocalExtraParameter(AdFormat format, const std::string& adUnitId, const std::string& key,
                                        const std::string& value) = 0;

    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void DestroyBanner(const std::string& adUnitId) = 0;
};

}  // namespace Ostrevan
