#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class World;

// One thing the renderer draws over the 3D view. Screen pixels, origin top
// left, y downwards.
struct UiDrawItem {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    glm::vec2 min{0.0f};  // the rectangle before rotation
    glm::vec2 max{0.0f};
    float rotationDegrees = 0.0f;  // counterclockwise as seen on screen, about `pivot`
    glm::vec2 pivot{0.0f};
    glm::vec4 color{1.0f};  // tint with alpha, already dimmed for a button that cannot be pressed
    // Image
    std::string sprite;  // sprite asset name; empty is a plain rectangle
    float fill = 1.0f;   // 1 is whole
    int fillMethod = 0;  // Image::FillMethod
    int fillOrigin = 0;
    glm::vec4 slice{0.0f};   // sliced: border in sprite pixels left, bottom, right, top
    float sliceScale = 1.0f;  // screen pixels per sprite pixel of that border
    // Text
    std::string text;
    float fontSize = 0.0f;  // screen pixels
    int alignment = 0;      // TextAlignment
    bool rich = false;      // `text` carries rich tags (see rich_text.h)
    glm::vec4 shadowColor{0.0f};    // none while its alpha is 0
    glm::vec2 shadowOffset{0.0f};   // screen pixels, y downwards
    float outline = 0.0f;           // screen pixels; the shadow then goes all round
    float minFontSize = 0.0f;       // above 0: shrunk to fit the rectangle, down to this (screen pixels)

    // The rectangle's corners on screen after rotation: top left, top right,
    // bottom right, bottom left (as the unrotated rectangle names them).
    std::array<glm::vec2, 4> Corners() const;
};

// Everything the canvases of `world` show, back to front: canvases in
// ascending sort order, each in hierarchy order.
std::vector<UiDrawItem> CollectUiDrawList(World& world);

}  // namespace engine
