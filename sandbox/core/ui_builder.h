#pragma once

#include <string>

#include <glm/glm.hpp>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace sandbox {

// The few widgets the sandbox's own screens (test ads, the review dialog)
// are made of, laid out for the 1080 x 1920 reference screen.
namespace ui {

// A root canvas over everything drawn below `sortingOrder`, kept across scene loads.
engine::GameObject& Canvas(const std::string& name, int sortingOrder);
// A rectangle anchored at `anchor` (0,0 bottom left), `position` from it.
engine::Image& Panel(engine::Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                     glm::vec2 size, glm::vec4 color);
// A panel covering its parent.
engine::Image& Fill(engine::Transform& parent, const std::string& name, glm::vec4 color);
engine::Text& Label(engine::Transform& parent, const std::string& name, const std::string& text, float fontSize,
                    glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec4 color = glm::vec4(1.0f));
// A panel with a label that calls `onClick`.
engine::Button& TextButton(engine::Transform& parent, const std::string& name, const std::string& text,
                           glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec4 color);

}  // namespace ui
}  // namespace sandbox
