/*
 * Copies a widget's settings into a draw item, leaving lengths in canvas pixels; placing the item
 * on screen scales them afterwards.
 */
#include "engine/ui/graphic.h"

#include <algorithm>

#include "engine/scene/game_object.h"

namespace engine {

void Graphic::Awake() { Rect(); }

RectTransform& Graphic::Rect() const { return GetGameObject().GetOrAddComponent<RectTransform>(); }

void Image::Describe(UiDrawItem& item) const {
    item.sprite = sprite;
    item.fill = type == Type::Filled ? std::clamp(fillAmount, 0.0f, 1.0f) : 1.0f;
    item.fillMethod = static_cast<int>(fillMethod);
    item.fillOrigin = fillOrigin;
    if (type == Type::Sliced) {
        item.slice = glm::max(border, glm::vec4(0.0f));
        item.sliceScale = borderScale;
    }
}

void TextGraphic::Describe(UiDrawItem& item) const {
    item.text = text;
    item.fontSize = fontSize;
    item.alignment = static_cast<int>(alignment);
    item.rich = Rich();
    item.shadowColor = shadowColor;
    // The shadow fades with its text: alpha 0.5 on both gives 0.25.
    item.shadowColor.a *= color.a;
    // Canvas y points up and item y down, so (0, -4) becomes (0, 4), still below.
    item.shadowOffset = {shadowOffset.x, -shadowOffset.y};
    item.outline = outline;
    if (autoSize) item.minFontSize = std::min(minFontSize, fontSize);
}

}  // namespace engine
