#pragma once

#include <glm/glm.hpp>

#include "engine/render/render_list.h"
#include "platform/gl/font_atlas.h"
#include "platform/gl/quad_batch.h"
#include "platform/gl/texture_cache.h"

namespace platform {

// Sprites, billboards and text in the world, as quads of the batch (in the
// world's transform).
class WorldQuads {
public:
    WorldQuads(TextureCache& textures, QuadBatch& quads, const FontAtlas& font)
        : _textures(textures), _quads(quads), _font(font) {}

    // A sprite or billboard; `view`: the world's, that billboards face.
    void AddQuad(const engine::RenderItem& item, const glm::mat4& view);
    void AddText(const engine::RenderItem& item);

private:
    TextureCache& _textures;
    QuadBatch& _quads;
    const FontAtlas& _font;
};

}  // namespace platform
