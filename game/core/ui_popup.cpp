/*
 * Animates a popup's panel open and shut, and hands canvas setup and removal to the UI manager.
 * _isTransition is raised when a tween starts and lowered when it completes, so unforced calls in
 * between are dropped along with their action.
 */
#include "game/core/ui_popup.h"

#include "engine/tween/tweens.h"
#include "game/core/managers.h"
#include "game/core/ui_manager.h"

namespace game {
namespace {

constexpr float kPopSeconds = 0.3f;

}  // namespace

void UI_Popup::Init() { Managers::UI().SetCanvas(GetGameObject(), true); }

void UI_Popup::ClosePopupUI() { Managers::UI().ClosePopupUI(this); }

void UI_Popup::OpenPop(engine::Transform& tr, std::function<void()> action, bool isForced) {
    if (!isForced && _isTransition) return;
    _transition.Kill();
    _isTransition = true;
    tr.SetLocalScale(glm::vec3(0.0f));
    _transition = engine::Tweens::Scale(tr, 1.0f, kPopSeconds)
                      .SetEase(engine::Ease::OutBack)
                      .SetUnscaled()
                      .OnComplete([this, action = std::move(action)] {
                          _isTransition = false;
                          if (action) action();
                      });
}

void UI_Popup::ClosePop(engine::Transform& tr, std::function<void()> action, bool isForced) {
    if (!isForced && _isTransition) return;
    // A forced call can arrive mid-animation, so the old tween is stopped before the new one takes
    // over.
    _transition.Kill();
    _isTransition = true;
    _transition = engine::Tweens::Scale(tr, 0.0f, kPopSeconds)
                      .SetEase(engine::Ease::InBack)
                      .SetUnscaled()
                      .OnComplete([this, action = std::move(action)] {
                          _isTransition = false;
                          // The flag is cleared and the close requested before action, so action
                          // sees the animation as finished.
                          ClosePopupUI();
                          if (action) action();
                      });
}

}  // namespace game
