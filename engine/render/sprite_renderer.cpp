/*
 * Loads sprites by name through the resource store; a miss clears the previous sprite and makes
 * SetSprite return false.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/render/render_assets.h"
#include "engine/resource/resources.h"

namespace engine {

SpriteRenderer::SpriteRenderer(std::string_view sprite) { SetSprite(sprite); }

bool SpriteRenderer::SetSprite(std::string_view name) {
    EnsureRenderAssetLoaders();
    _sprite = Resources::Load<Sprite>(std::string(name));
    return _sprite != nullptr;
}

}  // namespace engine
