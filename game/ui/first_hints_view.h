#pragma once

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/rect_transform.h"
#include "game/data/first_hints.h"

namespace game {

// Shows each first-time hint, a hand or a line of text as the tutorial's,
// where it applies while nothing covers the screen, until the player has
// done what it says: held the wood button, seen wood land on the camp's
// count, opened a box. Its three widgets are its object's children
// "WoodHint", "CampHint" and "BoxHint", placed over the scene points they
// are about.
class FirstHintsView final : public engine::Component {
protected:
    void Start() override;
    void LateUpdate() override;

private:
    struct Shown {
        engine::Ref<engine::RectTransform> widget;
        FirstHints::Hint hint;
        bool done = false;
    };
    // Shows the hint over `world` when `show`, else hides it.
    void Place(Shown& hint, bool show, const glm::vec3& world);
    void Done(Shown& hint);
    bool Covered() const;
    bool Shows(const engine::Ref<engine::GameObject>& widget) const;

    Shown _wood;
    Shown _camp;
    Shown _box;
    engine::Ref<engine::GameObject> _screen;
    engine::Ref<engine::GameObject> _playButton;
    engine::Ref<engine::GameObject> _startButton;
    // The camp's shown count and the boxes on the board, last frame.
    int _campCount = -1;
    int _boxes = -1;
};

}  // namespace game
