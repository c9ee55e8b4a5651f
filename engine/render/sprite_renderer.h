#pragma once

#include <memory>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/sprite.h"
#include "engine/scene/component.h"

namespace engine {

// Draws a sprite, tinted by `color`, in its object's local XY plane. Without
// a sprite it draws a plain square of one unit in `color` (bars, plates).
class SpriteRenderer final : public Component {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(std::string_view sprite);

    bool SetSprite(std::string_view name);
    void SetSprite(std::shared_ptr<const Sprite> sprite) { _sprite = std::move(sprite); }
    const std::shared_ptr<const Sprite>& GetSprite() const { return _sprite; }

    // World size of the quad before the transform's scale.
    glm::vec2 Size() const {
        return _sprite ? _sprite->WorldSize() : glm::vec2(1.0f);
    }

    glm::vec4 color{1.0f};
    // Point of the quad at the object's origin: (0, 0) bottom left, (1, 1) top right.
    glm::vec2 pivot{0.5f};
    // Among see-through items at the same depth, higher draws later.
    int sortingOrder = 0;

private:
    std::shared_ptr<const Sprite> _sprite;
};

}  // namespace engine
