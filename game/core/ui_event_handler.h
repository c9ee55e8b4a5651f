/*
 * Forwards pointer events from the engine's UI to callbacks stored on the component. Each callback
 * is optional, and an event with none set is dropped. It works purely on events and asks for no
 * frame steps.
 */
#pragma once

#include <functional>

#include "engine/scene/component.h"
#include "engine/ui/pointer_events.h"

namespace game {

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
        // Both click callbacks run when set, the one with event data first. The check is needed
        // because calling an empty std::function throws.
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

protected:
    bool TakesFrameSteps() const override { return false; }
};

}  // namespace game
