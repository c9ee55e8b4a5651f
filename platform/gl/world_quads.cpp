/*
 * Turns world items into quads for the shared batch. AddQuad sets the corners out round the item's
 * pivot, then places them by the model matrix or, for a billboard, along the camera's axes;
 * AddText lays the string out and places each glyph by the model matrix. Both give corners from
 * the bottom left, along the bottom and back over the top, with uvs in the same order.
 */
#include "platform/gl/world_quads.h"

#include <glm/gtc/matrix_transform.hpp>

namespace platform {

void WorldQuads::AddQuad(const engine::RenderItem& item, const glm::mat4& view) {
    glm::vec3 corners[4];
    // The pivot is a fraction of the size: (0.5, 0) with size (2, 4) gives x from -1 to 1 and y
    // from 0 to 4.
    const glm::vec2 low = -item.pivot * item.size;
    const glm::vec2 high = (glm::vec2(1.0f) - item.pivot) * item.size;
    const glm::vec2 local[4] = {{low.x, low.y}, {high.x, low.y}, {high.x, high.y}, {low.x, high.y}};
    if (item.kind == engine::RenderKind::Billboard) {
        // The inverse of the view is the camera's pose, whose first two columns are its right and
        // up in the world. Of the model matrix a billboard takes the position alone, so the item's
        // own rotation and scale have no effect.
        const glm::mat4 cameraPose = glm::inverse(view);
        const glm::vec3 right = glm::normalize(glm::vec3(cameraPose[0]));
        const glm::vec3 up = glm::normalize(glm::vec3(cameraPose[1]));
        const glm::vec3 centre(item.model[3]);
        for (int i = 0; i < 4; ++i) corners[i] = centre + right * local[i].x + up * local[i].y;
    } else {
        for (int i = 0; i < 4; ++i) corners[i] = glm::vec3(item.model * glm::vec4(local[i], 0.0f, 1.0f));
    }
    // Sprite rows run top first.
    const glm::vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const unsigned int texture = _textures.For(item.texture);
    // For answers with the white texel for a missing or empty sprite and for one whose upload was
    // skipped, so this one test catches them all.
    if (texture != _textures.White()) {
        _quads.Quad(corners, uvs, item.color, texture, false);
        return;
    }
    // A particle without a sprite is the atlas's dot, a plain quad its solid
    // block: with the text around them they are one draw, not one each.
    const AtlasArea area = item.kind == engine::RenderKind::Billboard ? FontAtlas::Dot() : FontAtlas::Solid();
    glm::vec2 atlasUvs[4];
    // Squeezes the 0..1 corners into the area's part of the atlas.
    for (int i = 0; i < 4; ++i) atlasUvs[i] = glm::mix(area.uv0, area.uv1, uvs[i]);
    _quads.Quad(corners, atlasUvs, item.color, _textures.Font(), true);
}

void WorldQuads::AddText(const engine::RenderItem& item) {
    const int alignment = static_cast<int>(item.alignment);
    const HorizontalAlign across = AlignAcross(alignment);
    const TextLayout layout =
        item.maxWidth > 0.0f
            ? _font.LayoutToFit({TextRun{item.text, item.fontSize}}, across, {item.maxWidth, 0.0f}, item.minFontSize)
            : _font.Layout(item.text, item.fontSize, across);
    // The object's origin sits at the block's point the alignment names.
    const float left = across == HorizontalAlign::Left     ? 0.0f
                       : across == HorizontalAlign::Center ? -layout.size.x * 0.5f
                                                           : -layout.size.x;
    // With AlignDown at 0.5, a block 2 high runs from y = 1 down to -1; at 0 it hangs below the
    // origin.
    const float top = layout.size.y * AlignDown(alignment);
    auto place = [&](float x, float y) {
        // Layout y grows downwards and the object's upwards, hence the subtraction.
        return glm::vec3(item.model * glm::vec4(left + x, top - y, 0.0f, 1.0f));
    };
    auto quad = [&](glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, const glm::vec4& color,
                    const Taps* taps) {
        const glm::vec3 corners[4] = {place(p0.x, p1.y), place(p1.x, p1.y), place(p1.x, p0.y), place(p0.x, p0.y)};
        const glm::vec2 uvs[4] = {{uv0.x, uv1.y}, uv1, {uv1.x, uv0.y}, uv0};
        _quads.Quad(corners, uvs, color, _textures.Font(), true, taps);
    };
    // The rim as the UI's: each glyph's quad grown by it reads the glyph round each of its pixels.
    if (item.outline > 0.0f) {
        const glm::vec2 grow(item.outline);
        for (const GlyphQuad& glyph : layout.glyphs) {
            // Atlas units per layout unit, so that the uvs grow in step with the quad and the
            // glyph keeps its size and place. The lower bound keeps a glyph without extent from
            // dividing by zero.
            const glm::vec2 step = (glyph.uv1 - glyph.uv0) / glm::max(glyph.p1 - glyph.p0, glm::vec2(1e-6f));
            const Taps taps{{glyph.uv0, glyph.uv1}, {glm::vec2(0.0f), grow * step}};
            quad(glyph.p0 - grow, glyph.p1 + grow, glyph.uv0 - grow * step, glyph.uv1 + grow * step,
                 item.outlineColor, &taps);
        }
    }
    // Added after every rim, so that no glyph's rim is laid over its neighbour's face.
    for (const GlyphQuad& glyph : layout.glyphs) quad(glyph.p0, glyph.p1, glyph.uv0, glyph.uv1, item.color, nullptr);
}

}  // namespace platform
