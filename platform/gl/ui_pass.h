#pragma once

#include <memory>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/ui/ui_draw_list.h"
#include "platform/gl/font_atlas.h"
#include "platform/gl/quad_batch.h"
#include "platform/gl/texture_cache.h"
#include "platform/gl/ui_quads.h"

namespace platform {

// Screen items as quads, in the list's order: images (sliced, filled) and
// text with its shadow or outline.
class UiPass {
public:
    UiPass(TextureCache& textures, QuadBatch& quads, const FontAtlas& font)
        : _textures(textures), _quads(quads), _font(font) {}

    // `occlude`: leaves undrawn what opaque images drawn later cover (for the
    // software renderer, which pays for every pixel).
    void Draw(const std::vector<engine::UiDrawItem>& items, bool occlude);

private:
    // For each item, what the opaque images drawn after it cover of it, in its own pixels.
    std::vector<std::vector<UiQuad>> HiddenParts(const std::vector<engine::UiDrawItem>& items,
                                                 const std::vector<std::shared_ptr<const engine::Sprite>>& sprites);
    void AddImage(const engine::UiDrawItem& item, const std::shared_ptr<const engine::Sprite>& sprite,
                  const std::vector<UiQuad>& hidden);
    void AddText(const engine::UiDrawItem& item);

    TextureCache& _textures;
    QuadBatch& _quads;
    const FontAtlas& _font;
};

}  // namespace platform
