#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };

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
    // Horizontal; lines are always centred vertically on the origin.
    TextAlignment alignment = TextAlignment::Center;

protected:
    bool TakesFrameSteps() const override { return false; }
};

}  // namespace engine
