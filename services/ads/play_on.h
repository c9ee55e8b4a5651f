#pragma once

#include <memory>
#include <string>

#include "engine/scene/component.h"
#include "services/ads/ad_type_base.h"
#include "services/ads/ad_types.h"
#include "services/core/handler_list.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

namespace Ostrevan {

class AudioLogoAdUnit;
struct AudioLogoImpression;

// The audio-logo network's start-up events as the layer sees them, on the
// main thread.
struct AudioLogoEvents {
    static HandlerList<>& InitializationFinished();
    static HandlerList<int, const std::string&>& InitializationFailed();
};

// The audio-logo ad: a small logo with an audio ad, shown automatically after
// every `playOnInterstitialCount` closed interstitials.
class PlayOn final : public AdTypeBase {
public:
    static constexpr const char* AD_PLATFORM = "odeeo";
    static constexpr const char* AD_CURRENCY = "USD";

    PlayOn();
    ~PlayOn() override;

    void Initialize();
    bool IsReady() override;
    // The game's manual show; refused while the automatic show is configured.
    bool Show() override;
    void Hide();
    bool LinkLogoToRectTransform(PlayOnLogoPosition position, engine::RectTransform& rect, engine::Canvas& canvas);
    void Dispose() override;

    int ShownCount() const { return _shownCount; }

private:
    void OnInitialized();
    void AutoShowPlayOn();
    void OnAdImpression(const AudioLogoImpression& impression);
    void Unsubscribe();

    std::unique_ptr<AudioLogoAdUnit> _adUnit;
    int _shownCount = 0;
    HandlerList<>::Token _initialized = 0, _initFailed = 0, _interstitialHidden = 0;
};

// Passes the app's pause and resume to the audio-logo network, as the
// engine sends them.
class ApplicationLifecycleTracker final : public engine::Component {
public:
    void OnApplicationPause(bool paused) override;
};

// Places the audio-logo ad's logo on the screen element it is put on, once
// the network has started, then removes itself.
class PlayOnAnchor final : public engine::Component {
public:
    PlayOnLogoPosition _anchor = PlayOnLogoPosition::BottomLeft;

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    void Link();

    engine::RectTransform* _rt = nullptr;
    engine::Canvas* _canvas = nullptr;
    HandlerList<>::Token _link = 0;
};

}  // namespace Ostrevan
