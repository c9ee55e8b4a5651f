#pragma once

#include <functional>

#include "engine/tween/tween.h"
#include "game/core/ui_base.h"

namespace game {

// A popup: drawn above the screen and every popup opened before it, opening
// and closing with a scale animation that also plays while the game is paused.
class UI_Popup : public UI_Base {
public:
    void Init() override;
    virtual void ClosePopupUI();

    // `tr` is the animated panel (usually the first child, so the backdrop
    // stays put). Ignored while an animation runs, unless forced.
    void OpenPop(engine::Transform& tr, std::function<void()> action = {}, bool isForced = false);
    // Scales out, then closes the popup and runs `action`.
    void ClosePop(engine::Transform& tr, std::function<void()> action = {}, bool isForced = false);

    bool IsTransition() const { return _isTransition; }

private:
    bool _isTransition = false;
    engine::Tween _transition;
};

}  // namespace game
