#pragma once

#include <string_view>

#include "engine/tween/tween.h"
#include "game/core/ui.h"

namespace game {

// The starter pack offer: three rewarded videos, watched across any number
// of openings and restarts, grant the bundle.
class UI_StarterPack final : public UI_Popup {
public:
    static constexpr std::string_view TemplateName = "UI_StarterPack";

    UI_ENUM(Texts, RVCountText)
    UI_ENUM(Buttons, StarterPackExitBtn, RVBtn)

    void Init() override;
    engine::Button* BackButton() const override { return IfShown(GetButton(Buttons::StarterPackExitBtn)); }
    // The reward of one watched video.
    void AddRVCount();
    void Close();

    int RVCount() const { return _rvCount; }

private:
    void ShowCount();
    // Grants the bundle once the videos are watched and it is not yet granted.
    bool GrantIfPaid();

    engine::Tween _rotTw;
    int _rvCount = 0;
    int _targetRVCount = 3;
};

}  // namespace game
