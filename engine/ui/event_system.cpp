/*
 * Steps a press from down to release, using the pointer state the Input system reports to a frame
 * listener. The press step raycasts, walks up from the topmost hit to find who takes the press and
 * who takes the drag, and keeps both in the shared pointer data. The held and released steps act
 * on those stored references rather than choosing again, so they depend on the press step having
 * filled them. Release clears them for the next press.
 */
#include "engine/ui/event_system.h"

#include "engine/input/input.h"
#include "engine/internal/ui/ui_layout.h"

namespace engine {
namespace {

template <class Handler>
std::vector<Handler*> HandlersOn(GameObject& object) {
    // Gathered before the caller invokes any of them, so a handler that adds a component to its
    // object does not change the list being walked.
    std::vector<Handler*> found;
    for (const auto& component : object.Components()) {
        if (component->IsDestroyPending() || !component->IsActiveAndEnabled()) continue;
        if (auto* handler = dynamic_cast<Handler*>(component.get())) found.push_back(handler);
    }
    return found;
}

// The nearest object, `start` or an ancestor, with a live handler of that kind.
template <class Handler>
GameObject* FindHandler(GameObject* start) {
    for (Transform* at = start != nullptr ? &start->GetTransform() : nullptr; at != nullptr;
         at = at->Parent()) {
        if (!HandlersOn<Handler>(at->GetGameObject()).empty()) return &at->GetGameObject();
    }
    return nullptr;
}

template <class Handler, class Call>
void Send(GameObject* object, Call call) {
    if (object == nullptr) return;
    for (Handler* handler : HandlersOn<Handler>(*object)) call(*handler);
}

}  // namespace

EventSystem::EventSystem(World& world) : _world(world) {
    _world.System<Input>().AddFrameListener([this] { Process(); });
}

std::vector<RaycastResult> EventSystem::RaycastAll(glm::vec2 screenPx) const {
    std::vector<RaycastResult> results;
    // A null raycaster means no filter: hits from every raycaster are kept.
    RaycastDrawn(LayoutUi(_world), screenPx, nullptr, results);
    return results;
}

bool EventSystem::IsPointerOverUi() const {
    return IsPointerOverUi(_world.System<Input>().Position());
}

void EventSystem::Process() {
    const Input& input = _world.System<Input>();
    LayoutCanvases(_world);
    PointerEventData& pointer = _pointer;
    pointer.position = input.Position();
    pointer.delta = input.Delta();
    pointer.pointerId = input.Finger();

    if (input.Pressed()) {
        const auto hits = RaycastAll(pointer.position);
        pointer.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
        pointer.pointerPressRaycast = pointer.pointerCurrentRaycast;
        pointer.pressPosition = pointer.position;
        pointer.eligibleForClick = true;
        pointer.dragging = false;
        GameObject* hit = pointer.pointerCurrentRaycast.gameObject.Get();
        pointer.rawPointerPress = hit;
        GameObject* press = FindHandler<PointerDownHandler>(hit);
        Send<PointerDownHandler>(press, [&](PointerDownHandler& h) { h.OnPointerDown(pointer); });
        // With no down handler up the chain, the nearest click handler takes the press, so
        // click-only objects still work. When a down handler did take it, a click handler on a
        // different ancestor gets no click, because release compares the two objects.
        if (press == nullptr) press = FindHandler<PointerClickHandler>(hit);
        pointer.pointerPress = press;
        pointer.pointerDrag = FindHandler<DragHandler>(hit);
        return;
    }

    if (input.Held()) {
        GameObject* drag = pointer.pointerDrag.Get();
        // A still pointer sends no drag events and keeps the previous raycast result.
        if (drag == nullptr || input.Delta() == glm::vec2(0.0f)) return;
        const auto hits = RaycastAll(pointer.position);
        pointer.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
        // Straight distance from the press point, not path length: with a threshold of 10, going
        // from (100, 100) to (106, 108) starts the drag. The first OnDrag follows OnBeginDrag in
        // the same frame.
        if (!pointer.dragging && glm::length(pointer.position - pointer.pressPosition) >= dragThreshold) {
            Send<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(pointer); });
            pointer.dragging = true;
            // Someone else's drag ends the press: no click will follow.
            if (pointer.pointerPress.Get() != drag) {
                Send<PointerUpHandler>(pointer.pointerPress.Get(),
                                       [&](PointerUpHandler& h) { h.OnPointerUp(pointer); });
                pointer.eligibleForClick = false;
                // Cleared so that release does not send this object a second up. An object that
                // takes both press and drag skips this block and can still be clicked after
                // dragging.
                pointer.pointerPress.Reset();
            }
        }
        if (pointer.dragging) Send<DragHandler>(drag, [&](DragHandler& h) { h.OnDrag(pointer); });
        return;
    }

    if (input.Released()) {
        const auto hits = RaycastAll(pointer.position);
        pointer.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
        GameObject* press = pointer.pointerPress.Get();
        Send<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(pointer); });
        GameObject* releasedOver = FindHandler<PointerClickHandler>(pointer.pointerCurrentRaycast.gameObject.Get());
        // The null check matters: with nothing pressed and nothing under the release, the two
        // pointers would compare equal.
        if (press != nullptr && press == releasedOver && pointer.eligibleForClick) {
            Send<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.OnPointerClick(pointer); });
        }
        if (GameObject* drag = pointer.pointerDrag.Get(); drag != nullptr && pointer.dragging) {
            Send<EndDragHandler>(drag, [&](EndDragHandler& h) { h.OnEndDrag(pointer); });
        }
        pointer.eligibleForClick = false;
        pointer.dragging = false;
        pointer.pointerPress.Reset();
        pointer.pointerDrag.Reset();
        pointer.rawPointerPress.Reset();
    }
}

}  // namespace engine
