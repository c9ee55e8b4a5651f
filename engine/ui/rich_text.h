#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// A stretch of a rich label drawn in one style.
struct RichTextRun {
    std::string text;
    glm::vec4 color{1.0f};
    float fontSize = 0.0f;
    bool bold = false;
    bool italic = false;
};

// Splits a rich label into runs. Known tags: <color=#RRGGBB>, <color=#RRGGBBAA>,
// <color=name> (white, black, red, green, blue, yellow, orange), <size=N>,
// <size=N%>, <b>, <i>, and their closing tags. Unknown or malformed tags are
// kept as text, so nothing the label holds disappears.
std::vector<RichTextRun> ParseRichText(std::string_view text, glm::vec4 baseColor, float baseSize);

// The label without its known tags.
std::string StripRichText(std::string_view text);

}  // namespace engine
