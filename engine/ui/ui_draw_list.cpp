/*
 * Turns the laid-out graphics into a flat list of screen-space items, keeping the layout's
 * back-to-front order. Each graphic first describes its content and is then placed, in that order
 * because placing scales the sizes the description filled in. Items with no alpha, no area or no
 * text are dropped.
 */
#include "engine/ui/ui_draw_list.h"

#include <algorithm>
#include <cmath>

#include "engine/core/screen.h"
#include "engine/scene/world.h"
#include "engine/ui/graphic.h"
#include "engine/internal/ui/ui_layout.h"

namespace engine {
namespace {

// Geometry of a graphic on screen: its rectangle before rotation, the pivot
// it turns about, and the angle. Nothing for a graphic scaled to nothing.
bool Place(const DrawnGraphic& drawn, UiDrawItem& item) {
    const glm::mat4& m = drawn.localToWorld;
    const glm::vec2 axisX(m[0]);
    const glm::vec2 axisY(m[1]);
    const float scaleX = glm::length(axisX);
    if (scaleX <= 0.0f) return false;
    // The cross product of the axes is the product of both scales, so dividing by scaleX leaves
    // scaleY with its sign. Axes (0, 2) and (-3, 0) give 6 / 2 = 3. A flip in x therefore shows up
    // as a half turn with a negative scaleY.
    const float scaleY = (axisX.x * axisY.y - axisX.y * axisY.x) / scaleX;  // negative when mirrored
    if (scaleY == 0.0f) return false;
    if (drawn.rectSize.x <= 0.0f || drawn.rectSize.y <= 0.0f) return false;

    const glm::vec2 scale(scaleX, scaleY);
    const glm::vec2 pivotWorld(m[3]);
    const glm::vec2 a = pivotWorld + drawn.rectMin * scale;
    const glm::vec2 b = pivotWorld + (drawn.rectMin + drawn.rectSize) * scale;
    const float height = static_cast<float>(Screen::Height());
    // Subtracting from the height flips y, so the larger world y becomes the top: on a 1920 high
    // screen, 100 to 300 becomes 1620 to 1820. The min and max also keep the corners ordered when
    // scaleY is negative.
    item.min = {std::min(a.x, b.x), height - std::max(a.y, b.y)};
    item.max = {std::max(a.x, b.x), height - std::min(a.y, b.y)};
    item.pivot = {pivotWorld.x, height - pivotWorld.y};
    item.rotationDegrees = glm::degrees(std::atan2(axisX.y, axisX.x));
    if (item.kind == UiDrawItem::Kind::Text) {
        item.fontSize *= std::abs(scaleY);
        item.shadowOffset *= std::abs(scaleY);
        item.outline *= std::abs(scaleY);
        item.minFontSize *= std::abs(scaleY);
    }
    item.sliceScale *= std::abs(scaleY);
    return true;
}

void AddShadow(const Image& image, const DrawnGraphic& drawn, std::vector<UiDrawItem>& items) {
    const Image::Shadow& shadow = image.shadow;
    UiDrawItem item;
    item.kind = UiDrawItem::Kind::Image;
    item.sprite = shadow.sprite;
    item.slice = glm::max(shadow.border, glm::vec4(0.0f));
    item.color = shadow.color;
    // The shadow fades with its image but does not take its colour.
    item.color.a *= image.DrawnColor().a;
    DrawnGraphic grown = drawn;
    grown.rectMin += shadow.offset - glm::vec2(shadow.grow);
    // Twice the growth, since the minimum already moved out by one: -50 with width 100 grown by 8
    // becomes -58 with width 116.
    grown.rectSize += glm::vec2(2.0f * shadow.grow);
    if (item.color.a <= 0.0f || !Place(grown, item)) return;
    items.push_back(std::move(item));
}

}  // namespace

std::array<glm::vec2, 4> UiDrawItem::Corners() const {
    // Counterclockwise on a screen whose y points down is a negative angle in
    // its own axes.
    const float angle = -glm::radians(rotationDegrees);
    // Built from columns. At 90 degrees a corner right of the pivot lands above it, at a smaller
    // y.
    const glm::mat2 turn{glm::vec2(std::cos(angle), std::sin(angle)), glm::vec2(-std::sin(angle), std::cos(angle))};
    auto place = [&](glm::vec2 corner) { return pivot + turn * (corner - pivot); };
    return {place(min), place({max.x, min.y}), place(max), place({min.x, max.y})};
}

std::vector<UiDrawItem> CollectUiDrawList(World& world) {
    std::vector<UiDrawItem> items;
    for (const DrawnGraphic& drawn : LayoutUi(world)) {
        const Graphic& graphic = *drawn.graphic;
        if (const auto* image = dynamic_cast<const Image*>(&graphic); image != nullptr && !image->shadow.sprite.empty()) {
            AddShadow(*image, drawn, items);
        }
        UiDrawItem item;
        item.kind = graphic.Kind();
        item.color = graphic.DrawnColor();
        graphic.Describe(item);
        if (item.color.a <= 0.0f || !Place(drawn, item)) continue;
        if (item.kind == UiDrawItem::Kind::Text && item.text.empty()) continue;
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace engine
