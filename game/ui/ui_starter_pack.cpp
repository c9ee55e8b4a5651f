/*
 * Runs the popup that counts rewarded videos and asks GameManager for the bundle once the target
 * is reached. Init restores the stored count, so progress carries over between openings, and
 * AddRVCount raises and stores it after each video. Both end in GrantIfPaid, which holds the only
 * test for granting. The unit display comes from GameManager, so Init shows it and Close hides it
 * again.
 */
#include "game/ui/ui_starter_pack.h"

#include <string>

#include "engine/prefs/prefs.h"
#include "engine/tween/tweens.h"
#include "game/core/define.h"
#include "game/core/managers.h"
#include "game/core/sound.h"
#include "game/data/pref_keys.h"
#include "game/data/stored_value.h"
#include "game/flow/game_manager.h"
#include "game/flow/lifecycle_hooks.h"
#include "game/flow/starter_pack.h"
#include "game/ui/new_level_set.h"

namespace game {
namespace {

// Null when there is no GameManager, or when its object is not a NewLevelSet; callers then go on
// without the display.
NewLevelSet* Display() {
    const GameManager* flow = Managers::Game();
    return flow != nullptr ? dynamic_cast<NewLevelSet*>(flow->NewLevelSet()) : nullptr;
}

engine::Transform* Panel(engine::GameObject& popup) { return popup.GetTransform().GetChild(0); }

// The light rays: the first child of the panel's first child's first child.
engine::Transform* Rays(engine::GameObject& popup) {
    // Starts at the panel, goes down two levels in the loop and one more in the return, stopping
    // with null once a level is missing.
    engine::Transform* at = Panel(popup);
    for (int depth = 0; depth < 2 && at != nullptr; ++depth) at = at->GetChild(0);
    return at != nullptr ? at->GetChild(0) : nullptr;
}

}  // namespace

void UI_StarterPack::Init() {
    UI_Popup::Init();
    Bind<engine::Text, Texts>();
    Bind<engine::Button, Buttons>();
    if (engine::Button* exit = GetButton(Buttons::StarterPackExitBtn)) {
        Extension::AddButtonEvent(*exit, [this] { Close(); });
    }
    if (engine::Button* video = GetButton(Buttons::RVBtn)) {
        // The reward may arrive after the popup is gone, so the callbacks hold a Ref and drop the
        // reward call if it no longer resolves.
        engine::Ref<UI_StarterPack> self(this);
        Extension::AddButtonEvent(*video, [self] {
            lifecycle::ShowRewarded([self] {
                if (UI_StarterPack* popup = self.Get()) popup->AddRVCount();
            });
        });
    }
    engine::Transform* rays = Rays(GetGameObject());
    if (NewLevelSet* display = Display()) {
        auto* spot = rays != nullptr ? rays->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
        if (spot != nullptr) {
            display->ShowAt(*spot);
        } else {
            display->GetGameObject().SetActive(true);
        }
        display->SetStartPackLevel();
    }
    if (rays != nullptr) {
        // One full turn takes 9 s, or 40 degrees per second. Linear easing and a restart at -360,
        // which looks the same as 0, hide the seam between loops.
        _rotTw = engine::Tweens::LocalRotate(*rays, {0.0f, 0.0f, -360.0f}, 9.0f, engine::RotateMode::FastBeyond360)
                     .SetEase(engine::Ease::Linear)
                     .SetLoops(-1, engine::LoopType::Restart);
    }
    if (GameManager* flow = Managers::Game()) {
        engine::Ref<UI_StarterPack> self(this);
        // Set before the GrantIfPaid call below, so the handler is already in place if that call
        // grants the bundle.
        flow->SetStarterPackGrantHandler([self] {
            if (UI_StarterPack* popup = self.Get()) {
                if (engine::Button* video = popup->GetButton(Buttons::RVBtn)) video->SetInteractable(false);
            }
        });
    }
    _rvCount = ReadStoredInt(PrefKeys::StarterRVCount, 0);
    ShowCount();
    // Videos counted before a kill that came ahead of their grant.
    GrantIfPaid();
    if (engine::Transform* panel = Panel(GetGameObject())) OpenPop(*panel);
}

void UI_StarterPack::ShowCount() {
    if (engine::Text* text = GetText(Texts::RVCountText)) {
        text->text = std::to_string(_rvCount) + "/" + std::to_string(_targetRVCount);
    }
}

void UI_StarterPack::AddRVCount() {
    lifecycle::ReportRewardedView("StarterRV");
    ++_rvCount;
    ShowCount();
    // Stored before GrantIfPaid, so the count is in the prefs when the grant starts. From 2, this
    // view makes 3, the text reads "3/3" and the grant follows.
    engine::Prefs::SetInt(PrefKeys::StarterRVCount, _rvCount);
    // The grant's one flush takes the count with it.
    if (!GrantIfPaid()) engine::Prefs::Save();
}

bool UI_StarterPack::GrantIfPaid() {
    GameManager* flow = Managers::Game();
    // The granted flag stops a second bundle, since the count stays at or above the target
    // afterwards. False also tells AddRVCount to save the count itself.
    if (flow == nullptr || flow->IsStarterPackGranted() || _rvCount < _targetRVCount) return false;
    flow->GetStarterPack();
    return true;
}

void UI_StarterPack::Close() {
    Managers::Sound().Play("Click", 1.0f);
    // The loop is endless, so it has to be stopped by hand.
    _rotTw.Kill();
    if (NewLevelSet* display = Display()) display->GetGameObject().SetActive(false);
    if (engine::Transform* panel = Panel(GetGameObject())) ClosePop(*panel);
}

}  // namespace game
