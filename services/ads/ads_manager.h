#pragma once

#include <functional>

#include "services/ads/ad_types.h"
#include "services/core/handler_list.h"

namespace engine {
class Camera;
class Canvas;
class RectTransform;
}  // namespace engine

namespace Ostrevan {

class Banner;
class Interstitial;
class PlayOn;
class Rewarded;

// The one facade through which the game uses advertising. Every call answers
// false, 0 or nothing (with a log line) when its format does not exist, so
// the game never needs to know which formats are configured. Main thread.
class AdsManager {
public:
    // Starts creating the formats of `activeAdTypes`, one after another.
    static void Initialize(AdType activeAdTypes);

    static bool IsInterstitialReady();
    // Negative once the interval has passed.
    static float GetTimeUntilNextInterstitial();
    // True means ShowInterstitial() will ask for a show.
    static bool IsOnInterval();
    // False means nothing is shown and no after-interstitial event follows.
    static bool ShowInterstitial();

    static bool IsRewardedReady();
    // Returns at once. `rewardCallback` runs later on the main thread, only
    // when the video paid out, at most once; a new request replaces a pending one.
    static bool ShowRewarded(std::function<void()> rewardCallback);

    static bool IsBannerDisplayed();
    static bool IsBannerReady();
    // Before the banner exists: it shows (or stays hidden) once created.
    static void ShowBanner();
    static void HideBanner();

    static bool ShowPlayOn();
    static void HidePlayOn();
    static bool IsPlayOnReady();
    static bool LinkLogoToRectTransform(PlayOnLogoPosition position, engine::RectTransform& rect,
                                        engine::Canvas& canvas);

    static bool InitializeAdverty(engine::Camera* mainCamera);
    static void ChangeAdvertyCamera(engine::Camera* mainCamera);

    static void DisableAdType(AdType adType);
    static void DisableBanner();
    static void DisableInterstitial();
    static void DisableRewarded();

    // Raised once the loader has finished; its handlers are dropped then.
    static HandlerList<>& OnInitialized();
    static HandlerList<>& OnRewardedAdLoaded();
    static HandlerList<>& OnBeforeInterstitial();
    // Raised when an interstitial closes and when it fails to display.
    static HandlerList<>& OnAfterInterstitial();
    static HandlerList<>& OnBeforeRewarded();
    static HandlerList<>& OnAfterRewarded();

    // The layer's own calls.
    static void PrepareManager();
    static bool IsAdTypeActive(AdType adType);

    // The formats, for the layer's tests and probes; each may be missing.
    static Interstitial* GetInterstitial();
    static Rewarded* GetRewarded();
    static Banner* GetBanner();
    static PlayOn* GetPlayOn();
    static bool HasAdverty();

};

}  // namespace Ostrevan
