#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/sprite.h"
#include "engine/ui/ui_draw_list.h"

namespace platform {

// A rectangle of a UI item in the item's own pixels (from its unturned top
// left, y downwards) and the texture corners it shows.
struct UiQuad {
    glm::vec2 p0, p1, uv0, uv1;
};

// The nine pieces of a sliced image of a `spriteSize` sprite: corners keep
// the sprite's border at `sliceScale`, edges stretch one way, the middle both.
std::vector<UiQuad> SliceQuads(const engine::UiDrawItem& item, glm::ivec2 spriteSize);

// `quads` less the rectangle `p0`..`p1`: the pieces round it keep the
// texture mapping of the quad they were cut from.
void CutOut(std::vector<UiQuad>& quads, glm::vec2 p0, glm::vec2 p1);

// Which texels of a sprite are fully opaque, asked of whole rectangles at once.
class OpaqueTexels {
public:
    explicit OpaqueTexels(const engine::Sprite& sprite);
    // Whether every texel of columns x0..x1-1 and rows y0..y1-1 is opaque;
    // indices outside the sprite wrap round, as its texture repeats.
    bool All(int x0, int y0, int x1, int y1) const;
    glm::ivec2 Size() const { return {_width, _height}; }

private:
    bool Inside(int x0, int y0, int x1, int y1) const;

    int _width, _height;
    std::vector<std::uint32_t> _seeThrough;  // summed over the rectangle from the top left, one row and column extra
};

// The quads of an image item that it draws fully opaque, in its own pixels:
// whatever lies under them cannot show. Only whole images tinted opaque, and
// only where every texel the linear filter may read is opaque (of `texels`,
// its sprite's; none for a plain rectangle). Sprites must be sampled from
// their full-size level: mip levels blend in texels from further off.
std::vector<UiQuad> OpaqueQuads(const engine::UiDrawItem& item, const OpaqueTexels* texels);

}  // namespace platform
