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
};

}  // namespace engine
