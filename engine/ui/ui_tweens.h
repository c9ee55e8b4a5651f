#pragma once

#include <glm/glm.hpp>

#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Image;

// Tween shortcuts for widgets, made in the current world like engine::Tweens
// ones (same default ease, loops and delay). Each dies quietly with its widget.
// Positions are anchored positions (canvas space, y up).
class UiTweens {
public:
    // The graphic's alpha; its colour stays.
    static Tween Fade(Graphic& graphic, float endAlpha, float duration);
    // Colour and alpha together.
    static Tween Color(Graphic& graphic, const glm::vec4& end, float duration);
    static Tween FillAmount(Image& image, float end, float duration);

    static Tween AnchorPos(RectTransform& rect, glm::vec2 end, float duration);
    static Tween AnchorPosX(RectTransform& rect, float end, float duration);
    static Tween AnchorPosY(RectTransform& rect, float end, float duration);
    static Tween SizeDelta(RectTransform& rect, glm::vec2 end, float duration);
};

}  // namespace engine
