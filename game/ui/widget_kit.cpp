/*
 * Builds screen widgets in layers, each helper adding to the one below. Node makes the object and
 * its rectangle, Picture puts an image on it, Panel adds a shadow and ButtonFace adds the button
 * itself. Label stands directly on Node, and Badge nests one Picture in another. Every helper
 * parents its widget at once and returns a reference, so callers can adjust it or hang children on
 * it.
 */
#include "game/ui/widget_kit.h"

#include <utility>

namespace game::kit {
namespace {

// The slice border of each piece of screen art, in its own pixels (left,
// bottom, right, top): what must not stretch.
glm::vec4 BorderOf(std::string_view spriteName) {
    if (spriteName == sprite::kPanel || spriteName == sprite::kCard) return glm::vec4(40.0f);
    if (spriteName == sprite::kButton) return glm::vec4(44.0f);
    if (spriteName == sprite::kPill) return glm::vec4(32.0f);
    if (spriteName == sprite::kShadow) return glm::vec4(72.0f);
    // Only the left and right ends are kept from stretching; the ribbon has no fixed rows at top
    // or bottom.
    if (spriteName == sprite::kRibbon) return {70.0f, 0.0f, 70.0f, 0.0f};
    // A zero border tells Slice to leave the image type as it is.
    return glm::vec4(0.0f);
}

void Slice(engine::Image& image) {
    const glm::vec4 border = BorderOf(image.sprite);
    if (border == glm::vec4(0.0f)) return;
    image.type = engine::Image::Type::Sliced;
    image.border = border;
}

void CastShadow(engine::Image& image) {
    image.shadow.sprite = std::string(sprite::kShadow);
    image.shadow.border = BorderOf(sprite::kShadow);
    // The shadow art leaves this much soft margin round its card.
    image.shadow.grow = 32.0f;
    image.shadow.offset = {0.0f, -12.0f};
    image.shadow.color = {0.0f, 0.0f, 0.0f, 0.85f};
}

}  // namespace

// The negative anchor is a marker that Node tests, not a real position. The size is a difference
// from the parent: Fill(6) gives -12 on each axis, which with the centred pivot leaves 6 pixels on
// every side.
Place Fill(float inset) {
    return {.anchor = {-1.0f, -1.0f}, .position = {0.0f, 0.0f}, .size = {-2.0f * inset, -2.0f * inset}};
}

engine::GameObject& Node(engine::GameObject& parent, std::string name, const Place& place) {
    engine::GameObject& object = engine::GameObject::Create(std::move(name), &parent.GetTransform());
    auto& rect = object.AddComponent<engine::RectTransform>();
    if (place.anchor.x < 0.0f) {  // Fill: stretched over the parent
        rect.anchorMin = {0.0f, 0.0f};
        rect.anchorMax = {1.0f, 1.0f};
    } else {
        rect.anchorMin = rect.anchorMax = place.anchor;
    }
    rect.pivot = place.pivot;
    // With spread anchors this is added to the parent's size; with both anchors at one point it is
    // the size itself.
    rect.sizeDelta = place.size;
    rect.SetAnchoredPosition(place.position);
    return object;
}

engine::Image& Picture(engine::GameObject& parent, std::string name, const Place& place,
                       std::string_view spriteName, const glm::vec4& tint, bool catchesPointer) {
    auto& image = Node(parent, std::move(name), place).AddComponent<engine::Image>();
    image.sprite = std::string(spriteName);
    image.color = tint;
    image.raycastTarget = catchesPointer;
    // Slice looks the border up by image.sprite, so the name must be set first.
    Slice(image);
    return image;
}

engine::Image& Panel(engine::GameObject& parent, std::string name, const Place& place, const glm::vec4& tint,
                     std::string_view spriteName, bool shadow) {
    engine::Image& image = Picture(parent, std::move(name), place, spriteName, tint, true);
    if (shadow) CastShadow(image);
    return image;
}

engine::Image& Backdrop(engine::GameObject& parent, std::string name, const glm::vec4& tint) {
    return Picture(parent, std::move(name), Fill(), "", tint, true);
}

engine::Text& Label(engine::GameObject& parent, std::string name, const Place& place, std::string text,
                    const LabelStyle& style) {
    auto& label = Node(parent, std::move(name), place).AddComponent<engine::Text>();
    label.text = std::move(text);
    label.fontSize = style.size;
    label.color = style.color;
    label.alignment = style.alignment;
    label.raycastTarget = false;
    label.shadowColor = {color::kInk.r, color::kInk.g, color::kInk.b, 0.9f};
    label.outline = style.outline;
    // A shrinkTo of 0 leaves the text at its fixed size, and minFontSize is then not touched.
    label.autoSize = style.shrinkTo > 0.0f;
    if (label.autoSize) label.minFontSize = style.shrinkTo;
    // The shadow drops by three quarters of the outline, so an outline of 4 moves it 3 down.
    // Without an outline it drops a fixed 4.
    label.shadowOffset = style.outline > 0.0f ? glm::vec2(0.0f, -style.outline * 0.75f) : glm::vec2(0.0f, -4.0f);
    return label;
}

engine::Button& ButtonFace(engine::GameObject& parent, std::string name, const Place& place, const glm::vec4& tint,
                           std::string_view spriteName, bool shadow) {
    engine::Image& face = Panel(parent, std::move(name), place, tint, spriteName, shadow);
    auto& button = face.GetGameObject().AddComponent<engine::Button>();
    // The face is the graphic the button tints. Panel makes it catch the pointer, while a Label
    // placed on it does not.
    button.targetGraphic = &face;
    return button;
}

engine::Image& Badge(engine::GameObject& parent, std::string name, const Place& place, const glm::vec4& tint) {
    engine::Image& rim = Picture(parent, std::move(name), place, sprite::kCircle, color::kWhite);
    // The inset of 6 leaves a white ring 6 pixels wide. The rim is what gets returned, so
    // recolouring the result changes the ring and not the fill.
    Picture(rim.GetGameObject(), "Fill", Fill(6.0f), sprite::kCircle, tint);
    return rim;
}

}  // namespace game::kit
