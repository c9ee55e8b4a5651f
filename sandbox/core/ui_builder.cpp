/*
 * Builds the sandbox's widgets as game objects in the current world. Canvas makes the root, and
 * the other functions hang a child under the parent they are given and return its main component
 * for the caller to adjust. TextButton is put together from Panel and Label.
 */
#include "sandbox/core/ui_builder.h"

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"

namespace sandbox::ui {
namespace {

// Shared by Panel and Label, so the same anchor, position and size put a label exactly over its
// panel, as the test banner does.
engine::RectTransform& Place(engine::GameObject& object, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    auto& rect = object.GetOrAddComponent<engine::RectTransform>();
    rect.PlaceAt(anchor, position, size);
    return rect;
}

}  // namespace

engine::GameObject& Canvas(const std::string& name, int sortingOrder) {
    engine::World& world = engine::World::Current();
    engine::GameObject& object = world.CreateObject(name);
    // A scene load does not remove the canvas, so whoever creates it has to destroy it.
    world.DontDestroyOnLoad(object);
    auto& canvas = object.AddComponent<engine::Canvas>();
    canvas.sortingOrder = sortingOrder;
    auto& scaler = object.AddComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // Lets the widgets of this canvas receive taps; without it the buttons would not react.
    object.AddComponent<engine::GraphicRaycaster>();
    return object;
}

engine::Image& Panel(engine::Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                     glm::vec2 size, glm::vec4 color) {
    engine::GameObject& object = engine::World::Current().CreateObject(name, &parent);
    Place(object, anchor, position, size);
    auto& image = object.AddComponent<engine::Image>();
    image.color = color;
    return image;
}

engine::Image& Fill(engine::Transform& parent, const std::string& name, glm::vec4 color) {
    engine::GameObject& object = engine::World::Current().CreateObject(name, &parent);
    auto& rect = object.AddComponent<engine::RectTransform>();
    // Anchors on opposite corners with no extra size make the rectangle equal to its parent's, and
    // it follows when the parent changes size.
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = {0.0f, 0.0f};
    auto& image = object.AddComponent<engine::Image>();
    image.color = color;
    return image;
}

engine::Text& Label(engine::Transform& parent, const std::string& name, const std::string& text, float fontSize,
                    glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec4 color) {
    engine::GameObject& object = engine::World::Current().CreateObject(name, &parent);
    Place(object, anchor, position, size);
    auto& label = object.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    // Text takes no taps, so a tap on a button's caption reaches the button beneath it.
    label.raycastTarget = false;
    return label;
}

// The button comes back with no click handler; the caller adds its own to onClick.
engine::Button& TextButton(engine::Transform& parent, const std::string& name, const std::string& text,
                           glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec4 color) {
    engine::Image& background = Panel(parent, name, anchor, position, size, color);
    auto& button = background.GetGameObject().AddComponent<engine::Button>();
    // The caption is a child as large as the button, with its font at 45% of the height: a button
    // 120 high gets size 54. Its object is named after the button, as in "TestAdCloseButtonLabel".
    engine::Text& label = Label(background.GetTransform(), name + "Label", text, size.y * 0.45f, {0.5f, 0.5f},
                                {0.0f, 0.0f}, size, glm::vec4(1.0f));
    (void)label;
    return button;
}

}  // namespace sandbox::ui
