#include "platform/gl/ui_pass.h"

#include <algorithm>
#include <cmath>

#include "engine/resource/resources.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rich_text.h"

namespace platform {
namespace {

// Where a radial fill turns about (in the rectangle, y downwards) and the
// angle it starts from (degrees clockwise from up), by method and origin.
struct Sweep {
    glm::vec2 centre;
    float start;
    float total;
};

Sweep RadialSweep(engine::Image::FillMethod method, int origin) {
    using Method = engine::Image::FillMethod;
    origin = ((origin % 4) + 4) % 4;
    if (method == Method::Radial90) {
        static const Sweep kCorners[4] = {{{0, 1}, 0, 90}, {{0, 0}, 90, 90}, {{1, 0}, 180, 90}, {{1, 1}, 270, 90}};
        return kCorners[origin];
    }
    if (method == Method::Radial180) {
        static const Sweep kEdges[4] = {{{0.5f, 1}, 270, 180}, {{0, 0.5f}, 0, 180}, {{0.5f, 0}, 90, 180}, {{1, 0.5f}, 180, 180}};
        return kEdges[origin];
    }
    static const float kStarts[4] = {180, 90, 0, 270};
    return {{0.5f, 0.5f}, kStarts[origin], 360};
}

// A UI item's rectangle as it lies on screen, turned by the item's rotation:
// maps pixels from the unturned rectangle's top left to screen pixels.
struct ScreenFrame {
    glm::vec2 origin, across, down;
    glm::vec3 At(glm::vec2 p) const { return glm::vec3(origin + across * p.x + down * p.y, 0.0f); }
};

ScreenFrame FrameOf(const engine::UiDrawItem& item) {
    const auto corners = item.Corners();
    const glm::vec2 size = glm::max(item.max - item.min, glm::vec2(1e-6f));
    return {corners[0], (corners[1] - corners[0]) / size.x, (corners[3] - corners[0]) / size.y};
}

// The point of the unit rectangle's edge seen from `centre` at `degrees`.
glm::vec2 Rim(glm::vec2 centre, float degrees) {
    const float a = glm::radians(degrees);
    const glm::vec2 d(std::sin(a), -std::cos(a));
    float t = 1e9f;
    for (int axis = 0; axis < 2; ++axis) {
        if (std::abs(d[axis]) < 1e-6f) continue;
        const float bound = d[axis] > 0.0f ? 1.0f : 0.0f;
        t = std::min(t, (bound - centre[axis]) / d[axis]);
    }
    return centre + d * std::max(t, 0.0f);
}

}  // namespace

void UiPass::Draw(const std::vector<engine::UiDrawItem>& items, bool occlude) {
    // Each image's sprite, looked up once for what it hides and what it draws.
    std::vector<std::shared_ptr<const engine::Sprite>> sprites(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].kind == engine::UiDrawItem::Kind::Image && !items[i].sprite.empty()) {
            sprites[i] = engine::Resources::Load<engine::Sprite>(items[i].sprite);
        }
    }
    const std::vector<std::vector<UiQuad>> hidden =
        occlude ? HiddenParts(items, sprites) : std::vector<std::vector<UiQuad>>(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const engine::UiDrawItem& item = items[i];
        if (item.kind == engine::UiDrawItem::Kind::Image) {
            AddImage(item, sprites[i], hidden[i]);
        } else {
            AddText(item);
        }
    }
    _quads.Flush();
}

std::vector<std::vector<UiQuad>> UiPass::HiddenParts(const std::vector<engine::UiDrawItem>& items,
                                                          const std::vector<std::shared_ptr<const engine::Sprite>>& sprites) {
    std::vector<std::vector<UiQuad>> hidden(items.size());
    // What each image draws fully opaque, in its own pixels.
    std::vector<std::vector<UiQuad>> opaque(items.size());
    for (std::size_t j = 0; j < items.size(); ++j) {
        const engine::UiDrawItem& item = items[j];
        if (item.kind != engine::UiDrawItem::Kind::Image) continue;
        const OpaqueTexels* texels = item.sprite.empty() ? nullptr : _textures.OpaqueTexelsOf(sprites[j]);
        if (item.sprite.empty() || texels != nullptr) opaque[j] = OpaqueQuads(item, texels);
    }
    // Items are drawn back to front, and an opaque pixel leaves nothing of
    // what was under it: an image need not draw what a later one covers.
    // Kept a little inside, so that rounding leaves no pixel of the rim to
    // neither of them.
    constexpr float kInside = 1.0f / 64.0f;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const engine::UiDrawItem& under = items[i];
        if (under.kind != engine::UiDrawItem::Kind::Image) continue;
        const glm::vec2 size = under.max - under.min;
        for (std::size_t j = i + 1; j < items.size(); ++j) {
            const engine::UiDrawItem& over = items[j];
            // Upright, or turned alike about one pivot (a shadow and its
            // caster), one's pixels are the other's moved by their corners' offset.
            if (opaque[j].empty() || over.rotationDegrees != under.rotationDegrees ||
                (under.rotationDegrees != 0.0f && over.pivot != under.pivot)) {
                continue;
            }
            const glm::vec2 offset = over.min - under.min;
            for (const UiQuad& quad : opaque[j]) {
                const glm::vec2 p0 = quad.p0 + offset + kInside, p1 = quad.p1 + offset - kInside;
                if (p1.x > 0.0f && p1.y > 0.0f && p0.x < size.x && p0.y < size.y) hidden[i].push_back({p0, p1, {}, {}});
            }
        }
    }
    return hidden;
}

void UiPass::AddImage(const engine::UiDrawItem& item, const std::shared_ptr<const engine::Sprite>& sprite,
                            const std::vector<UiQuad>& hidden) {
    using Method = engine::Image::FillMethod;
    const float fill = std::clamp(item.fill, 0.0f, 1.0f);
    if (fill <= 0.0f) return;
    const ScreenFrame frame = FrameOf(item);
    const glm::vec2 size = item.max - item.min;
    // The point at (u, v) of the rectangle, v downwards.
    auto at = [&](glm::vec2 uv) { return frame.At(uv * size); };
    const unsigned int texture = _textures.For(sprite);
    const auto method = static_cast<Method>(item.fillMethod);
    // Pieces of the rectangle, less what later items hide of them.
    auto pieces = [&](std::vector<UiQuad> quads) {
        for (const UiQuad& cover : hidden) CutOut(quads, cover.p0, cover.p1);
        for (const UiQuad& quad : quads) {
            const glm::vec3 corners[4] = {frame.At(quad.p0), frame.At({quad.p1.x, quad.p0.y}), frame.At(quad.p1),
                                          frame.At({quad.p0.x, quad.p1.y})};
            const glm::vec2 uvs[4] = {quad.uv0, {quad.uv1.x, quad.uv0.y}, quad.uv1, {quad.uv0.x, quad.uv1.y}};
            _quads.Quad(corners, uvs, item.color, texture, false);
        }
    };

    if (item.slice != glm::vec4(0.0f) && sprite) {
        pieces(SliceQuads(item, {sprite->Width(), sprite->Height()}));
        return;
    }
    if (fill < 1.0f && (method == Method::Radial90 || method == Method::Radial180 || method == Method::Radial360)) {
        const Sweep sweep = RadialSweep(method, item.fillOrigin);
        const int steps = std::max(1, static_cast<int>(std::ceil(48.0f * fill * sweep.total / 360.0f)));
        for (int i = 0; i < steps; ++i) {
            const glm::vec2 a = Rim(sweep.centre, sweep.start + sweep.total * fill * static_cast<float>(i) / steps);
            const glm::vec2 b = Rim(sweep.centre, sweep.start + sweep.total * fill * static_cast<float>(i + 1) / steps);
            const glm::vec3 corners[4] = {at(sweep.centre), at(a), at(b), at(b)};
            const glm::vec2 uvs[4] = {sweep.centre, a, b, b};
            _quads.Quad(corners, uvs, item.color, texture, false);
        }
        return;
    }
    glm::vec2 low(0.0f), high(1.0f);
    const bool fromEnd = item.fillOrigin == 1;
    if (method == Method::Horizontal) {
        if (fromEnd) low.x = 1.0f - fill; else high.x = fill;
    } else if (method == Method::Vertical) {
        if (fromEnd) high.y = fill; else low.y = 1.0f - fill;  // from the top, or up from the bottom
    }
    pieces({{low * size, high * size, low, high}});
}

void UiPass::AddText(const engine::UiDrawItem& item) {
    if (item.fontSize <= 0.0f) return;
    std::vector<TextRun> runs;
    if (item.rich) {
        for (const engine::RichTextRun& run : engine::ParseRichText(item.text, item.color, item.fontSize)) {
            runs.push_back({run.text, run.fontSize, run.color});
        }
    } else {
        runs.push_back({item.text, item.fontSize, item.color});
    }
    const glm::vec2 box = item.max - item.min;
    const TextLayout layout =
        item.minFontSize > 0.0f
            ? _font.LayoutToFit(runs, AlignAcross(item.alignment), glm::max(box - 2.0f * item.outline, glm::vec2(1.0f)),
                                 item.minFontSize)
            : _font.Layout(runs, AlignAcross(item.alignment));
    const float slack = box.x - layout.size.x;
    const HorizontalAlign across = AlignAcross(item.alignment);
    const glm::vec2 origin(across == HorizontalAlign::Left     ? 0.0f
                           : across == HorizontalAlign::Center ? slack * 0.5f
                                                               : slack,
                           (box.y - layout.size.y) * AlignDown(item.alignment));
    const ScreenFrame frame = FrameOf(item);
    auto glyphs = [&](glm::vec2 offset, const glm::vec4* color) {
        auto at = [&](glm::vec2 p) { return frame.At(origin + offset + p); };
        for (const GlyphQuad& glyph : layout.glyphs) {
            const glm::vec3 corners[4] = {at(glyph.p0), at({glyph.p1.x, glyph.p0.y}), at(glyph.p1), at({glyph.p0.x, glyph.p1.y})};
            const glm::vec2 uvs[4] = {glyph.uv0, {glyph.uv1.x, glyph.uv0.y}, glyph.uv1, {glyph.uv0.x, glyph.uv1.y}};
            _quads.Quad(corners, uvs, color ? *color : glyph.color, _textures.Font(), true);
        }
    };
    // Eight copies round the text read as an outline at these sizes: each
    // glyph's are drawn as one quad over all of them, that reads the glyph
    // round each of its pixels. Every copy is in the same colour, so the
    // order they would have been blended in does not matter.
    auto outlines = [&]() {
        auto at = [&](glm::vec2 p) { return frame.At(origin + p); };
        const glm::vec2 low = item.shadowOffset - item.outline, high = item.shadowOffset + item.outline;
        for (const GlyphQuad& glyph : layout.glyphs) {
            const glm::vec2 step = (glyph.uv1 - glyph.uv0) / glm::max(glyph.p1 - glyph.p0, glm::vec2(1e-6f));
            const glm::vec2 p0 = glyph.p0 + low, p1 = glyph.p1 + high;
            const glm::vec2 uv0 = glyph.uv0 + low * step, uv1 = glyph.uv1 + high * step;
            const glm::vec3 corners[4] = {at(p0), at({p1.x, p0.y}), at(p1), at({p0.x, p1.y})};
            const glm::vec2 uvs[4] = {uv0, {uv1.x, uv0.y}, uv1, {uv0.x, uv1.y}};
            const Taps taps{{glyph.uv0, glyph.uv1}, {item.shadowOffset * step, item.outline * step}};
            _quads.Quad(corners, uvs, item.shadowColor, _textures.Font(), true, &taps);
        }
    };
    if (item.shadowColor.a > 0.0f) {
        if (item.outline > 0.0f) {
            outlines();
        } else {
            glyphs(item.shadowOffset, &item.shadowColor);
        }
    }
    glyphs(glm::vec2(0.0f), nullptr);
}

}  // namespace platform
