#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"

namespace engine {

// A list of callbacks without arguments, such as a button's click.
class UiEvent {
public:
    void AddListener(std::function<void()> listener) {
        if (listener) _listeners.push_back(std::make_shared<std::function<void()>>(std::move(listener)));
    }
    void RemoveAllListeners() { _listeners.clear(); }
    std::size_t ListenerCount() const { return _listeners.size(); }
    // Listeners added or removed by a listener take effect from the next call.
    void Invoke() const;

private:
    // Shared, so that a call made from a snapshot still reaches the listener's
    // own state (a mutable lambda's counter, say).
    std::vector<std::shared_ptr<std::function<void()>>> _listeners;
};

// Calls onClick when a press on it is released over it. It tints its target
// graphic (by default the graphic on its own object): pressed while held,
// dimmed while not interactable. A button that cannot be pressed still
// catches the pointer.
class Button final : public Component,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler {
public:
    UiEvent onClick;
    Ref<Graphic> targetGraphic;
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    bool IsPressed() const { return _pressed; }

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnPointerClick(PointerEventData& event) override;

protected:
    void Awake() override;
    void OnEnable() override { ApplyTint(); }
    void OnDisable() override;

private:
    void ApplyTint();

    bool _interactable = true;
    bool _pressed = false;
};

}  // namespace engine
