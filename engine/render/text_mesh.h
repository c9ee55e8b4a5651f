#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/ui/graphic.h"

namespace engine {

// Text standing in the world, in its object's local XY plane, one line of
// `fontSize` world units per "\n"-separated line, read along local +x.
class TextMesh final : public Component {
public:
    TextMesh() = default;
    explicit TextMesh(std::string initialText, float initialSize = 0.5f,
                      const glm::vec4& initialColor = glm::vec4(1.0f))
        : text(std::move(initialText)), fontSize(initialSize), color(initialColor) {}

    std::string text;
    float fontSize = 0.5f;
    glm::vec4 color{1.0f};
    // Where the origin sits on the block of text: MiddleCenter centres it.
    TextAlignment alignment = TextAlignment::MiddleCenter;
    // Above 0: a text wider than this (world units) is drawn smaller to fit,
    // down to `minFontSize`, as a UI text's auto-size does.
    float maxWidth = 0.0f;
    float minFontSize = 0.0f;
    // A rim round the letters, this thick in world units; none at 0.
    float outline = 0.0f;
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    // Drawn over the whole 3D view, after it: nothing in the world hides it.
    bool onTop = false;
};

}  // namespace engine
