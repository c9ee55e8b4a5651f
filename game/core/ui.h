#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/core/log.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"
#include "game/core/define.h"

// Declares, inside a screen class, an enumeration whose member names are the
// names of the widgets it binds; UI_Base::Bind reads the names back, so the
// list is written once. Members take the values 0, 1, 2, ...
#define UI_ENUM(Name, ...) ENGINE_NAMED_NESTED_ENUM(Name, __VA_ARGS__)

namespace game {

// Base of every screen and popup: binds widgets by the member names of the
// screen's UI_ENUM enumerations and reads them back by member.
class UI_Base : public engine::Component {
public:
    virtual void Init() = 0;

    // The close button the phone's back key presses: this screen's own
    // close, when it has one and shows it now; otherwise nothing.
    virtual engine::Button* BackButton() const { return nullptr; }

    // Binds the widgets of kind T (engine::GameObject for plain objects)
    // named by the members of E, searching this object and everything below
    // it, inactive objects included. A kind binds once per screen.
    template <class T, class E>
    bool Bind() {
        static constexpr auto names = engine::EnumNames<E>();
        return BindNames<T>(names);
    }

    // The widget bound for `member`, or nothing.
    template <class T, class E>
    T* Get(E member) const {
        auto it = _objects.find(std::type_index(typeid(T)));
        if (it == _objects.end()) return nullptr;
        const auto index = static_cast<std::size_t>(member);
        if (index >= it->second.size()) return nullptr;
        return dynamic_cast<T*>(engine::ObjectTable::Resolve(it->second[index]));
    }

    template <class E>
    engine::GameObject* GetObject(E member) const { return Get<engine::GameObject>(member); }
    template <class E>
    engine::Text* GetText(E member) const { return Get<engine::Text>(member); }
    template <class E>
    engine::RichText* GetTextMesh(E member) const { return Get<engine::RichText>(member); }
    template <class E>
    engine::Button* GetButton(E member) const { return Get<engine::Button>(member); }
    template <class E>
    engine::Image* GetImage(E member) const { return Get<engine::Image>(member); }

protected:
    // `button` when it shows and can be pressed, else nothing.
    static engine::Button* IfShown(engine::Button* button);

    template <class T>
    bool BindNames(std::span<const std::string_view> names) {
        const std::type_index kind(typeid(T));
        if (_objects.count(kind) > 0) {
            engine::Log::Error("Failed to bind " + GetGameObject().Name() + ": a kind binds once");
            return false;
        }
        std::vector<engine::ObjectId>& slots = _objects[kind];
        slots.resize(names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            engine::Object* found = nullptr;
            if constexpr (std::is_same_v<T, engine::GameObject>) {
                found = Util::FindChild(&GetGameObject(), names[i], true);
            } else {
                found = Util::FindChild<T>(&GetGameObject(), names[i], true);
            }
            if (found != nullptr) {
                slots[i] = found->Id();
            } else {
                engine::Log::Error("Failed to bind(" + std::string(names[i]) + ")");
            }
        }
        return true;
    }

private:
    std::map<std::type_index, std::vector<engine::ObjectId>> _objects;
};

// The one full-screen screen of a scene, drawn under every popup. It sets
// itself up as soon as it is made.
class UI_Scene : public UI_Base {
public:
    void Init() override;

protected:
    void Awake() override { Init(); }
};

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

// Pointer callbacks for any object, set by whoever wires it up.
class UI_EventHandler : public engine::Component,
                        public engine::PointerClickHandler,
                        public engine::DragHandler,
                        public engine::PointerDownHandler,
                        public engine::PointerUpHandler {
public:
    using PointerAction = std::function<void(engine::PointerEventData&)>;

    std::function<void()> OnClickAction;
    PointerAction OnClickHandler;
    PointerAction OnDragHandler;
    PointerAction OnDownHandler;
    PointerAction OnUpHandler;

    void OnPointerClick(engine::PointerEventData& event) override {
        if (OnClickHandler) OnClickHandler(event);
        if (OnClickAction) OnClickAction();
    }
    void OnDrag(engine::PointerEventData& event) override {
        if (OnDragHandler) OnDragHandler(event);
    }
    void OnPointerDown(engine::PointerEventData& event) override {
        if (OnDownHandler) OnDownHandler(event);
    }
    void OnPointerUp(engine::PointerEventData& event) override {
        if (OnUpHandler) OnUpHandler(event);
    }
};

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
    // The phone's back key: presses the close of the topmost popup that has
    // one and shows it (the screen's own popups lie under every UI_Popup);
    // false, with nothing pressed, when none does.
    bool PressBack();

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
