#pragma once

#include <functional>
#include <memory>
#include <string>

#include "services/ads/ad_types.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

namespace Ostrevan {

struct AudioLogoImpression {
    std::string placementId;
    std::string adUnitType;  // the network's name of the ad unit type
    double revenue = 0.0;    // per thousand impressions
};

// One audio-logo ad unit of the network.
class AudioLogoAdUnit {
public:
    virtual ~AudioLogoAdUnit() = default;
    virtual void SetLogoPosition(PlayOnLogoPosition anchor, int offsetX, int offsetY, int size) = 0;
    virtual void LinkLogoToRect(PlayOnLogoPosition position, engine::RectTransform& rect, engine::Canvas& canvas) = 0;
    virtual bool IsAdAvailable() = 0;
    virtual void ShowAd() = 0;
    virtual void CloseAd() = 0;
    virtual void SetImpressionHandler(std::function<void(const AudioLogoImpression&)> handler) = 0;
};

// The audio-logo ad network. Its events may come on any thread.
class AudioLogoNetwork {
public:
    virtual ~AudioLogoNetwork() = default;
    virtual std::unique_ptr<AudioLogoAdUnit> CreateAudioLogoAdUnit() = 0;
    virtual void SetInitializationListeners(std::function<void()> finished,
                                            std::function<void(int code, const std::string& message)> failed) = 0;
    virtual void Initialize(const std::string& apiKey, const std::string& storeId) = 0;
    virtual bool IsInitialized() = 0;
    virtual void SetGdprConsent(bool consent, const std::string& consentString) = 0;
    virtual void SetDoNotSell(bool doNotSell, const std::string& usPrivacyString) = 0;
    virtual void SetIsChildDirected(bool childDirected) = 0;
    virtual void OnApplicationPause(bool paused) = 0;
};

}  // namespace Ostrevan
