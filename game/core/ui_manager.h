#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"
#include "game/core/ui_popup.h"
#include "game/core/ui_scene.h"

namespace game {

// A screen or popup class may name its template; otherwise the caller does.
template <class T>
std::string UiTemplateName(std::string name) {
    if constexpr (requires { T::TemplateName; }) {
        if (name.empty()) name = std::string(T::TemplateName);
    }
    return name;
}

// Makes screens and popups from their templates, keeps the scene's one screen
// and the stack of open popups, and gives each popup a drawing order above
// the one opened before it.
class UIManager {
public:
    static constexpr int kFirstPopupOrder = 10;

    // "@UI_Root", made again when a scene load took it away.
    engine::GameObject& Root();

    // A canvas over the whole screen, drawn at the next popup order when
    // `sort`, else at 0 (under every popup).
    void SetCanvas(engine::GameObject& go, bool sort);

    template <class T>
        requires std::is_base_of_v<UI_Scene, T>
    T* ShowSceneUI(std::string name = {}) {
        engine::GameObject* go = Make(UiTemplateName<T>(std::move(name)));
        if (go == nullptr) return nullptr;
        T& screen = go->GetOrAddComponent<T>();
        _sceneUI = &screen;
        go->GetTransform().SetParent(&Root().GetTransform(), false);
        return &screen;
    }

    template <class T>
        requires std::is_base_of_v<UI_Popup, T>
    T* ShowPopupUI(std::string name = {}) {
        engine::GameObject* go = Make(UiTemplateName<T>(std::move(name)));
        if (go == nullptr) return nullptr;
        ScaleLikeTheScreen(*go);
        T& popup = go->GetOrAddComponent<T>();
        Prune();
        _popupStack.emplace_back(&popup);
        go->GetTransform().SetParent(&Root().GetTransform(), false);
        popup.Init();
        return &popup;
    }

    template <class T>
    T* MakeSubItem(engine::Transform* parent, std::string name = {}) {
        engine::GameObject* go = Make(UiTemplateName<T>(std::move(name)));
        if (go == nullptr) return nullptr;
        if (parent != nullptr) go->GetTransform().SetParent(parent, false);
        return &go->GetOrAddComponent<T>();
    }

    // Closes `popup` only when it is the topmost one.
    void ClosePopupUI(UI_Popup* popup);
    // Closes the topmost popup.
    void ClosePopupUI();

    UI_Scene* SceneUI() const { return _sceneUI.Get(); }
    // Open popups, the bottom one first.
    std::vector<UI_Popup*> Popups();
    int NextOrder() const { return _order; }

private:
    engine::GameObject* Make(const std::string& name);
    void ScaleLikeTheScreen(engine::GameObject& popup);
    // Forgets popups that went with their scene.
    void Prune();

    int _order = kFirstPopupOrder;
    std::vector<engine::Ref<UI_Popup>> _popupStack;
    engine::Ref<UI_Scene> _sceneUI;
    engine::Ref<engine::GameObject> _root;
};

}  // namespace game
