/*
 * Finds a UI object by name in the World and copies what the protocol reads of it into a plain
 * view. The search settles on one object first; its layout is then refreshed before the bounds are
 * read, so that they match the current state.
 */
#include "app/widget_probe.h"

#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace app {

std::optional<WidgetView> FindWidget(engine::World& world, std::string_view name) {
    // Pooled screens leave hidden copies behind: a shown widget wins over
    // an earlier hidden one of the same name.
    engine::GameObject* first = nullptr;
    engine::GameObject* shown = nullptr;
    world.ForEachObject(
        [&](engine::GameObject& object) {
            // Once a shown match is found, the walk goes on but ignores the rest.
            if (shown || object.Name() != name || object.IsDestroyPending()) return;
            if (!object.GetComponent<engine::RectTransform>()) return;
            if (!first) first = &object;
            if (object.ActiveInHierarchy()) shown = &object;
        },
        true);
    engine::GameObject* object = shown ? shown : first;
    if (!object) return std::nullopt;

    WidgetView view;
    view.shown = object->ActiveInHierarchy();
    // Not null, since the search accepts only objects that have this component.
    const auto& rect = *object->GetComponent<engine::RectTransform>();
    rect.ForceUpdate();
    const engine::ScreenRect bounds = rect.ScreenBounds();
    view.position = {bounds.x, bounds.y};
    view.size = {bounds.w, bounds.h};
    // Left empty without a button, which differs from a button that is not interactable.
    if (const auto* button = object->GetComponent<engine::Button>()) view.interactable = button->Interactable();
    if (const auto* text = object->GetComponent<engine::TextGraphic>()) view.text = text->text;
    if (const auto* image = object->GetComponent<engine::Image>()) {
        view.sprite = image->sprite;
        view.fill = image->fillAmount;
    }
    return view;
}

}  // namespace app
