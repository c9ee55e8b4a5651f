/*
 * Works out the rectangles of UI images without touching GL: how a sliced image splits, what is
 * left of quads once a rectangle is cut away, and which quads are wholly opaque. OpaqueTexels sums
 * a sprite's see-through texels once, so that a rectangle of any size is then answered from four
 * entries of the table. OpaqueQuads splits an image just as it is drawn, through SliceQuads, and
 * keeps the pieces the table clears; UiPass moves those onto earlier items and takes them out with
 * CutOut.
 */
#include "platform/gl/ui_quads.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

std::vector<UiQuad> SliceQuads(const engine::UiDrawItem& item, glm::ivec2 spriteSize) {
    std::vector<UiQuad> quads;
    if (spriteSize.x <= 0 || spriteSize.y <= 0) return quads;
    const glm::vec2 size = item.max - item.min;
    const glm::vec2 pixels(spriteSize);
    const float left = item.slice.x, bottom = item.slice.y, right = item.slice.z, top = item.slice.w;
    // Item y runs downwards, so the top border is the near one although the slice names bottom
    // before top.
    glm::vec2 near = glm::vec2(left, top) * item.sliceScale;
    glm::vec2 far = glm::vec2(right, bottom) * item.sliceScale;
    // Borders wider than the rectangle shrink together, as the corners meet.
    for (int axis = 0; axis < 2; ++axis) {
        const float both = near[axis] + far[axis];
        // Borders of 30 and 10 in a width of 20 become 15 and 5. The middle column then has no
        // width and is skipped below.
        if (both > size[axis] && both > 0.0f) {
            near[axis] *= size[axis] / both;
            far[axis] *= size[axis] / both;
        }
    }
    const float xs[4] = {0.0f, near.x, size.x - far.x, size.x};
    const float ys[4] = {0.0f, near.y, size.y - far.y, size.y};
    // Texture corners use the border in sprite pixels, without sliceScale: 8 of 32 pixels is 0.25
    // however large the border is drawn.
    const float us[4] = {0.0f, left / pixels.x, 1.0f - right / pixels.x, 1.0f};
    const float vs[4] = {0.0f, top / pixels.y, 1.0f - bottom / pixels.y, 1.0f};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row]) continue;
            quads.push_back({{xs[column], ys[row]}, {xs[column + 1], ys[row + 1]},
                             {us[column], vs[row]}, {us[column + 1], vs[row + 1]}});
        }
    }
    return quads;
}

void CutOut(std::vector<UiQuad>& quads, glm::vec2 p0, glm::vec2 p1) {
    std::vector<UiQuad> kept;
    kept.reserve(quads.size());
    for (const UiQuad& quad : quads) {
        const glm::vec2 low = glm::max(quad.p0, p0);
        const glm::vec2 high = glm::min(quad.p1, p1);
        // Quads that merely touch the rectangle along an edge stay whole.
        if (high.x <= low.x || high.y <= low.y) {
            kept.push_back(quad);
            continue;
        }
        auto piece = [&](glm::vec2 a, glm::vec2 b) {
            if (b.x <= a.x || b.y <= a.y) return;
            // Texture units per pixel. The overlap has an area, so the quad has one too and the
            // division is never by zero.
            const glm::vec2 step = (quad.uv1 - quad.uv0) / (quad.p1 - quad.p0);
            kept.push_back({a, b, quad.uv0 + (a - quad.p0) * step, quad.uv0 + (b - quad.p0) * step});
        };
        // Above and below take the full width, left and right just the height of the overlap, so
        // no pixel is drawn twice. A 10x10 quad less (2,3)..(6,8) leaves 30 + 20 + 10 + 20 = 80
        // pixels.
        piece(quad.p0, {quad.p1.x, low.y});                     // above
        piece({quad.p0.x, high.y}, quad.p1);                    // below
        piece({quad.p0.x, low.y}, {low.x, high.y});             // left
        piece({high.x, low.y}, {quad.p1.x, high.y});            // right
    }
    quads = std::move(kept);
}

OpaqueTexels::OpaqueTexels(const engine::Sprite& sprite)
    : _width(std::max(sprite.Width(), 0)), _height(std::max(sprite.Height(), 0)) {
    const std::size_t stride = static_cast<std::size_t>(_width) + 1;
    // The extra first row and column stay zero, so rectangles at the sprite's edge need no special
    // case.
    _seeThrough.assign(stride * (static_cast<std::size_t>(_height) + 1), 0);
    const std::vector<std::uint8_t>& rgba = sprite.Pixels();
    for (int y = 0; y < _height; ++y) {
        std::uint32_t row = 0;
        for (int x = 0; x < _width; ++x) {
            const std::size_t texel = static_cast<std::size_t>(y) * _width + x;
            // A texel beyond the end of the pixel data counts as see-through, so a short buffer
            // can never make an image hide what is under it.
            row += texel * 4 + 3 < rgba.size() && rgba[texel * 4 + 3] == 255 ? 0 : 1;
            _seeThrough[(y + 1) * stride + x + 1] = _seeThrough[y * stride + x + 1] + row;
        }
    }
}

bool OpaqueTexels::Inside(int x0, int y0, int x1, int y1) const {
    const std::size_t stride = static_cast<std::size_t>(_width) + 1;
    auto at = [&](int x, int y) { return _seeThrough[static_cast<std::size_t>(y) * stride + x]; };
    // The see-through count is the two sums on the left less the two on the right; comparing them
    // avoids subtracting unsigned values.
    return at(x1, y1) + at(x0, y0) == at(x0, y1) + at(x1, y0);
}

bool OpaqueTexels::All(int x0, int y0, int x1, int y1) const {
    if (_width <= 0 || _height <= 0) return false;
    // Each axis as at most two ranges inside the sprite.
    auto ranges = [](int from, int to, int extent) {
        std::vector<std::pair<int, int>> out;
        // An empty range leaves nothing to check, and All then answers true.
        if (to <= from) return out;
        if (to - from >= extent) return decltype(out){{0, extent}};
        // The remainder of a negative number is negative in C++, hence the second step: with
        // extent 8, -1 becomes 7. The range -1..3 then splits into 7..8 and 0..3.
        const int start = ((from % extent) + extent) % extent;
        const int end = start + (to - from);
        if (end <= extent) return decltype(out){{start, end}};
        return decltype(out){{start, extent}, {0, end - extent}};
    };
    for (const auto& [ax, bx] : ranges(x0, x1, _width)) {
        for (const auto& [ay, by] : ranges(y0, y1, _height)) {
            if (!Inside(ax, ay, bx, by)) return false;
        }
    }
    return true;
}

std::vector<UiQuad> OpaqueQuads(const engine::UiDrawItem& item, const OpaqueTexels* texels) {
    if (item.kind != engine::UiDrawItem::Kind::Image || item.color.a < 1.0f || item.fill < 1.0f) return {};
    const UiQuad whole{{0.0f, 0.0f}, item.max - item.min, {0.0f, 0.0f}, {1.0f, 1.0f}};
    if (item.sprite.empty()) return {whole};
    if (texels == nullptr) return {};
    const glm::ivec2 pixels = texels->Size();
    std::vector<UiQuad> quads = item.slice != glm::vec4(0.0f) ? SliceQuads(item, pixels) : std::vector<UiQuad>{whole};
    std::erase_if(quads, [&](const UiQuad& quad) {
        // The linear filter reads the texel on either side of a sample.
        const glm::ivec2 from = glm::ivec2(glm::floor(quad.uv0 * glm::vec2(pixels))) - 1;
        const glm::ivec2 to = glm::ivec2(glm::ceil(quad.uv1 * glm::vec2(pixels))) + 1;
        // Each piece is judged alone, so a panel with see-through corners can still hide things
        // with its middle.
        return !texels->All(from.x, from.y, to.x, to.y);
    });
    return quads;
}

}  // namespace platform
