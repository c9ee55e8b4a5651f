/*
 * Keeps a pressed flag and an interactable flag, and shows them as a tint on the target graphic.
 * Pointer events and SetInteractable change the flags and then call ApplyTint; OnDisable instead
 * drops the press and puts back a white tint, which leaves the graphic's own colour unchanged.
 */
#include "engine/ui/button.h"

#include "engine/scene/game_object.h"

namespace engine {

void UiEvent::Invoke() const {
    // Iterates over a copy, because a listener that adds or clears listeners would invalidate
    // iterators into the member list.
    const auto listeners = _listeners;
    for (const auto& listener : listeners) (*listener)();
}

void Button::Awake() { ApplyTint(); }

void Button::OnDisable() {
    _pressed = false;
    if (Graphic* graphic = targetGraphic.Get()) graphic->SetStateTint(glm::vec4(1.0f));
}

void Button::SetInteractable(bool interactable) {
    _interactable = interactable;
    if (!interactable) _pressed = false;
    ApplyTint();
}

void Button::ApplyTint() {
    // Resolved late: the image is often added after the button.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    Graphic* graphic = targetGraphic.Get();
    if (graphic == nullptr) return;
    // Disabled wins over pressed, and pressed over normal.
    graphic->SetStateTint(!_interactable ? disabledColor : _pressed ? pressedColor : normalColor);
}

void Button::OnPointerDown(PointerEventData& /*event*/) {
    if (!_interactable) return;
    _pressed = true;
    ApplyTint();
}

void Button::OnPointerUp(PointerEventData& /*event*/) {
    _pressed = false;
    ApplyTint();
}

void Button::OnPointerClick(PointerEventData& /*event*/) {
    if (!_interactable || !IsActiveAndEnabled()) return;
    onClick.Invoke();
}

}  // namespace engine
