#pragma once

#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"
#include "services/outside/ad_mediation.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace sandbox {

// The test ad over the game: a full-screen card that catches every tap, the
// format's name, a reward countdown for rewarded videos and a close button
// ("TestAdCloseButton"). Closing a rewarded video before its countdown ends
// pays nothing, as with a real one.
class TestAdPanel final : public engine::Component {
public:
    static constexpr float kRewardSeconds = 5.0f;
    using Close = std::function<void(bool rewardEarned)>;

    void Setup(bool rewarded, engine::Text& countdown, Close onClose);
    bool RewardEarned() const { return _remaining <= 0.0f; }
    void CloseNow();

protected:
    void Update() override;

private:
    void ShowRemaining();

    bool _rewarded = false;
    float _remaining = 0.0f;
    engine::Ref<engine::Text> _countdown;
    Close _onClose;
};

// Builds and removes the sandbox network's screens in the current world.
class TestAdScreen {
public:
    void Present(Ostrevan::AdFormat format, const std::string& adUnitId, TestAdPanel::Close onClose);
    void Dismiss();
    bool Presenting() const { return static_cast<bool>(_overlay); }
    void SetBanner(bool visible, Ostrevan::BannerPosition position);

private:
    engine::Ref<engine::GameObject> _overlay;
    engine::Ref<engine::GameObject> _banner;
};

}  // namespace sandbox
