#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {
class World;
}

namespace app {

// What the protocol reads of one UI widget.
struct WidgetView {
    bool shown = false;  // active in the hierarchy
    std::optional<bool> interactable;
    std::optional<std::string> text;
    std::optional<std::string> sprite;
    std::optional<float> fill;
    glm::vec2 position{0.0f};  // top left, screen pixels
    glm::vec2 size{0.0f};
};

// The first widget of that name in scene order, shown or not.
std::optional<WidgetView> FindWidget(engine::World& world, std::string_view name);

}  // namespace app
