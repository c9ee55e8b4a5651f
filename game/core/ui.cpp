/*
 * Runs the popup scale animations and the bookkeeping behind them: the shared root object, the
 * stack of open popups and the counter that hands out drawing orders. A popup's Init comes back
 * here through SetCanvas and takes the next order; closing or pruning gives it back, so stack and
 * counter must change together. ClosePop reaches the manager only once its tween completes.
 * Functions that read the stack prune it first, because its references can go empty when a scene
 * unloads.
 */
#include "game/core/ui.h"

#include "engine/tween/tweens.h"
#include "game/core/back_key.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "game/core/managers.h"
#include "game/core/resources.h"

namespace game {
namespace {

constexpr float kPopSeconds = 0.3f;

}  // namespace

engine::Button* UI_Base::IfShown(engine::Button* button) {
    if (button == nullptr || !button->IsActiveAndEnabled() || !button->Interactable()) return nullptr;
    return button;
}

void UI_Scene::Init() { Managers::UI().SetCanvas(GetGameObject(), false); }

void UI_Popup::Init() { Managers::UI().SetCanvas(GetGameObject(), true); }

void UI_Popup::ClosePopupUI() { Managers::UI().ClosePopupUI(this); }

// The flag drops before `action` runs, so the action may itself start an unforced ClosePop. A
// forced call replaces the running tween; otherwise two tweens would drive the same scale.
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
    _transition.Kill();
    _isTransition = true;
    _transition = engine::Tweens::Scale(tr, 0.0f, kPopSeconds)
                      .SetEase(engine::Ease::InBack)
                      .SetUnscaled()
                      .OnComplete([this, action = std::move(action)] {
                          _isTransition = false;
                          // The popup leaves the stack before `action` runs, so a popup opened by
                          // the action can take the freed order.
                          ClosePopupUI();
                          if (action) action();
                      });
}

engine::GameObject& UIManager::Root() {
    // A root already queued for destruction still resolves, but would take newly attached screens
    // with it, so it counts as gone.
    if (engine::GameObject* root = _root.Get(); root != nullptr && !root->IsDestroyPending()) {
        return *root;
    }
    engine::GameObject& root = engine::GameObject::Create("@UI_Root");
    root.AddComponent<BackKey>();
    _root = &root;
    return root;
}

void UIManager::SetCanvas(engine::GameObject& go, bool sort) {
    engine::Canvas& canvas = go.GetOrAddComponent<engine::Canvas>();
    canvas.overrideSorting = true;
    // With the counter at 10, two popups get 10 and 11 and leave it at 12; closing the top one
    // brings it back to 11.
    canvas.sortingOrder = sort ? _order++ : 0;
}

engine::GameObject* UIManager::Make(const std::string& name) {
    if (name.empty()) {
        engine::Log::Error("Failed to load prefab : (no name given for a UI class without one)");
        return nullptr;
    }
    return Managers::Resource().Instantiate(name, nullptr);
}

void UIManager::ScaleLikeTheScreen(engine::GameObject& popup) {
    popup.GetOrAddComponent<engine::GraphicRaycaster>();
    engine::CanvasScaler& scaler = popup.GetOrAddComponent<engine::CanvasScaler>();
    UI_Scene* screen = _sceneUI.Get();
    // Without a screen the popup's scaler keeps its own settings.
    if (screen == nullptr) return;
    if (auto* screenScaler = screen->GetComponent<engine::CanvasScaler>()) scaler.CopyFrom(*screenScaler);
}

void UIManager::Prune() {
    // A scene change takes the popups with it; their orders go back too.
    const auto gone = std::erase_if(_popupStack, [](const auto& popup) { return !popup; });
    _order -= static_cast<int>(gone);
}

void UIManager::ClosePopupUI(UI_Popup* popup) {
    Prune();
    if (_popupStack.empty()) return;
    if (_popupStack.back().Get() != popup) {
        engine::Log::Warning("Close Popup Failed!");
        return;
    }
    ClosePopupUI();
}

void UIManager::ClosePopupUI() {
    Prune();
    if (_popupStack.empty()) return;
    UI_Popup* popup = _popupStack.back().Get();
    // Popped before the destroy, so a later Prune can't find this entry empty and lower the order
    // a second time.
    _popupStack.pop_back();
    Managers::Resource().Destroy(&popup->GetGameObject(), 0.0f);
    --_order;
}

bool UIManager::PressBack() {
    std::vector<UI_Base*> topFirst;
    // Popups come bottom first; inserting each at the front turns that round, and the screen goes
    // last.
    for (UI_Popup* popup : Popups()) topFirst.insert(topFirst.begin(), popup);
    if (UI_Scene* screen = _sceneUI.Get()) topFirst.push_back(screen);
    for (UI_Base* screen : topFirst) {
        if (engine::Button* close = screen->BackButton()) {
            close->onClick.Invoke();
            return true;
        }
    }
    return false;
}

std::vector<UI_Popup*> UIManager::Popups() {
    Prune();
    std::vector<UI_Popup*> open;
    for (const auto& popup : _popupStack) open.push_back(popup.Get());
    return open;
}

}  // namespace game
