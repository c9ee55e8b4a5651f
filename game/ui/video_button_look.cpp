/*
 * Polls whether a rewarded video is ready and recolours the button to match. Enabling and a
 * countdown in Update both lead to Refresh, which calls Apply only when the answer differs from
 * the one last applied.
 */
#include "game/ui/video_button_look.h"

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "game/flow/lifecycle_hooks.h"

namespace game {
namespace {

constexpr glm::vec4 kNormal{1.0f};
constexpr glm::vec4 kPressed{0.78f, 0.78f, 0.78f, 1.0f};

}  // namespace

void VideoButtonLook::OnEnable() { Refresh(); }

void VideoButtonLook::Update() {
    // Unscaled time keeps the checks going while game time is slowed or stopped.
    _untilCheck -= GetWorld().Time().unscaledDeltaTime;
    if (_untilCheck <= 0.0f) Refresh();
}

void VideoButtonLook::Refresh() {
    _untilCheck = kCheckSeconds;
    const bool dimmed = !lifecycle::IsRewardedReady();
    if (dimmed != _dimmed) Apply(dimmed);
}

void VideoButtonLook::Apply(bool dimmed) {
    _dimmed = dimmed;
    const glm::vec4 shade = dimmed ? kDimmed : kNormal;
    engine::Button* button = GetComponent<engine::Button>();
    engine::Graphic* face = button != nullptr ? button->targetGraphic.Get() : nullptr;
    if (button != nullptr) {
        button->normalColor = shade;
        // The product is taken per channel, so a pressed dimmed button gets 0.78 * 0.55 = 0.429 in
        // red.
        button->pressedColor = kPressed * shade;
        button->SetInteractable(button->Interactable());  // the face takes the new tint
    }
    // The icon and caption dim with the face.
    for (engine::Graphic* graphic : GetGameObject().GetComponentsInChildren<engine::Graphic>(true)) {
        // The face is skipped because it already takes its tint from the button's colours.
        if (graphic != face) graphic->SetStateTint(shade);
    }
}

}  // namespace game
