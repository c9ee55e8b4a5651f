#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "game/core/ui_enum.h"
#include "game/core/util.h"

namespace game {

// Base of every screen and popup: binds widgets by the member names of the
// screen's UI_ENUM enumerations and reads them back by member.
class UI_Base : public engine::Component {
public:
    virtual void Init() = 0;

    // Binds the widgets of kind T (engine::GameObject for plain objects)
    // named by the members of E, searching this object and everything below
    // it, inactive objects included. A kind binds once per screen.
    template <class T, class E>
    bool Bind() {
        static constexpr auto names = UiEnumNames(E{});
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

}  // namespace game
