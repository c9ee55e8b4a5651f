/*
 * Wraps single widget properties as tweens. Each function passes Tweens::To a Ref to the widget, a
 * getter, a setter, the end value and the duration. The lambdas hold copies of the Ref, so they do
 * not rely on the local variable, which is gone once the function returns. Anchored positions and
 * alpha go through the widget's setters, while colour, fill and size are written straight to their
 * fields.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/tween/tweens.h"

namespace engine {
namespace {

// One axis of the anchored position; the other keeps whatever it holds then.
Tween AnchorAxis(RectTransform& rect, int axis, float end, float duration) {
    Ref<RectTransform> ref(rect);
    return Tweens::To<float>(
        ref, [ref, axis] { return ref->AnchoredPosition()[axis]; },
        [ref, axis](const float& value) {
            // The position is read afresh at each step, so an x tween and a y tween can run side
            // by side: if y has reached 40 meanwhile, setting x to 10 writes (10, 40).
            glm::vec2 position = ref->AnchoredPosition();
            position[axis] = value;
            ref->SetAnchoredPosition(position);
        },
        end, duration);
}

}  // namespace

Tween UiTweens::Fade(Graphic& graphic, float endAlpha, float duration) {
    Ref<Graphic> ref(graphic);
    return Tweens::To<float>(
        ref, [ref] { return ref->Alpha(); }, [ref](const float& alpha) { ref->SetAlpha(alpha); }, endAlpha,
        duration);
}

Tween UiTweens::Color(Graphic& graphic, const glm::vec4& end, float duration) {
    Ref<Graphic> ref(graphic);
    return Tweens::To<glm::vec4>(
        ref, [ref] { return ref->color; }, [ref](const glm::vec4& color) { ref->color = color; }, end,
        duration);
}

Tween UiTweens::FillAmount(Image& image, float end, float duration) {
    Ref<Image> ref(image);
    return Tweens::To<float>(
        ref, [ref] { return ref->fillAmount; }, [ref](const float& fill) { ref->fillAmount = fill; }, end,
        duration);
}

Tween UiTweens::AnchorPos(RectTransform& rect, glm::vec2 end, float duration) {
    Ref<RectTransform> ref(rect);
    return Tweens::To<glm::vec2>(
        ref, [ref] { return ref->AnchoredPosition(); },
        [ref](const glm::vec2& position) { ref->SetAnchoredPosition(position); }, end, duration);
}

Tween UiTweens::AnchorPosX(RectTransform& rect, float end, float duration) {
    // The number is the index into the vector: 0 is x and 1 is y.
    return AnchorAxis(rect, 0, end, duration);
}

Tween UiTweens::AnchorPosY(RectTransform& rect, float end, float duration) {
    return AnchorAxis(rect, 1, end, duration);
}

Tween UiTweens::SizeDelta(RectTransform& rect, glm::vec2 end, float duration) {
    Ref<RectTransform> ref(rect);
    return Tweens::To<glm::vec2>(
        ref, [ref] { return ref->sizeDelta; }, [ref](const glm::vec2& size) { ref->sizeDelta = size; }, end,
        duration);
}

}  // namespace engine
