#pragma once

#include <string_view>

#include "engine/routine/routine.h"
#include "engine/scene/game_object.h"

namespace game {

// Helpers many components share: the wait cache that keeps timed routines
// from allocating per wait, and child lookup by name.
class Util {
public:
    // The one wait object for exactly `waitSec` seconds, made on first request.
    static const engine::WaitForSeconds& WaitGet(float waitSec);
    // The one wait for the next physics step.
    static const engine::WaitForFixedUpdate& WaitFixed();

    template <class T>
    static T& GetOrAddComponent(engine::GameObject& go) {
        return go.GetOrAddComponent<T>();
    }

    // Recursive: the first T on `go` or a descendant (inactive ones included,
    // the object itself first) whose object is named `name`, or the first T at
    // all when `name` is empty. Not recursive: the T of the first direct child
    // so named that has one.
    template <class T>
    static T* FindChild(engine::GameObject* go, std::string_view name = {},
                        bool recursive = false) {
        if (go == nullptr) return nullptr;
        if (recursive) {
            for (T* component : go->GetComponentsInChildren<T>(true)) {
                if (name.empty() || component->GetGameObject().Name() == name) return component;
            }
            return nullptr;
        }
        for (engine::Transform* child : go->GetTransform().Children()) {
            engine::GameObject& object = child->GetGameObject();
            if (!name.empty() && object.Name() != name) continue;
            if (T* component = object.GetComponent<T>()) return component;
        }
        return nullptr;
    }

    // The object form: the child object so named, or nothing.
    static engine::GameObject* FindChild(engine::GameObject* go, std::string_view name = {},
                                         bool recursive = false);
};

}  // namespace game
