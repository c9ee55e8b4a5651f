/*
 * Bakes a font into a one-channel atlas and turns text into quads that point into it. Load checks
 * the file, packs the glyphs, has DrawShapes fill the strip below them and keeps the metrics at
 * the baked size. Layout decodes the text, looks up each glyph and scales those metrics to the
 * run's line height, so one bake serves all text sizes. LayoutToFit calls Layout once to measure
 * and, if the text is too large, again with smaller runs.
 */
#include "platform/gl/font_atlas.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

namespace platform {

std::filesystem::path DefaultFontPath() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

std::vector<std::uint32_t> DecodeUtf8(std::string_view text) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the number of bytes that follow, -1 for a byte that
        // cannot start a character. For C3 A9 that is 1; the mask 0x1F leaves 3, and 3 * 64 + 0x29
        // is 0xE9.
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        // Tested before the loop below reads the following bytes, which could otherwise lie past
        // the end of the text.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        std::uint32_t codepoint = extra == 0 ? lead : lead & (0x3Fu >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) valid = false;
            codepoint = (codepoint << 6) | (next & 0x3Fu);
        }
        if (!valid) {
            out.push_back(0xFFFD);
            // Only the lead byte is given up, so what follows is decoded afresh: C3 followed by
            // "a" gives U+FFFD and "a".
            ++i;
            continue;
        }
        out.push_back(codepoint);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::unique_ptr<FontAtlas> FontAtlas::Load(const std::filesystem::path& ttf, std::string& error) {
    std::ifstream in(ttf, std::ios::binary);
    if (!in) {
        error = "cannot open font " + ttf.string();
        return nullptr;
    }
    const std::vector<unsigned char> bytes(std::istreambuf_iterator<char>(in), {});
    // The rasteriser trusts its input: only hand it something that says it is a font.
    static const std::vector<std::string_view> kSignatures{{"\x00\x01\x00\x00", 4}, "true", "OTTO"};
    // Cut to the bytes there are, so a file shorter than four is not read past its end.
    const std::string_view head(reinterpret_cast<const char*>(bytes.data()), std::min<std::size_t>(bytes.size(), 4));
    if (bytes.size() < 12 || std::find(kSignatures.begin(), kSignatures.end(), head) == kSignatures.end()) {
        error = "not a TrueType font: " + ttf.string();
        return nullptr;
    }
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0))) {
        error = "not a TrueType font: " + ttf.string();
        return nullptr;
    }

    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<FontAtlas> atlas(new FontAtlas());
    atlas->_coverage.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
    std::vector<stbtt_packedchar> packed(kLast - kFirst + 1);
    stbtt_pack_context pack;
    // The packer gets 984 of the 1024 rows, so no glyph can land in the shapes' strip. The stride
    // stays the full atlas width.
    if (!stbtt_PackBegin(&pack, atlas->_coverage.data(), kAtlasSize, kAtlasSize - kShapeRows, kAtlasSize, 2, nullptr)) {
        error = "cannot start the font atlas";
        return nullptr;
    }
    stbtt_PackSetOversampling(&pack, kOversampling, kOversampling);
    const int fits = stbtt_PackFontRange(&pack, bytes.data(), 0, kBakePixels, kFirst,
                                         kLast - kFirst + 1, packed.data());
    // Ended before the result is looked at, so the packer's memory is freed on failure too.
    stbtt_PackEnd(&pack);
    if (!fits) {
        error = "the font does not fit its atlas";
        return nullptr;
    }

    atlas->DrawShapes();

    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    // The scale at which the glyphs were packed. The font's descent is negative, so ascent -
    // descent is the full height and _lineHeight comes out at about kBakePixels; the line gap is
    // left out.
    const float scale = stbtt_ScaleForPixelHeight(&info, kBakePixels);
    atlas->_ascent = static_cast<float>(ascent) * scale;
    atlas->_lineHeight = static_cast<float>(ascent - descent) * scale;

    // Indexed by codepoint directly; the entries below kFirst stay blank and Find does not hand
    // them out.
    atlas->_glyphs.resize(kLast + 1);
    for (int c = kFirst; c <= kLast; ++c) {
        float x = 0.0f, y = 0.0f;
        stbtt_aligned_quad q;
        // With the pen at 0 the quad's corners are offsets from the pen, and x comes back as the
        // advance. The last argument turns off snapping to whole pixels, which would show once the
        // text is scaled.
        stbtt_GetPackedQuad(packed.data(), kAtlasSize, kAtlasSize, c - kFirst, &x, &y, &q, 0);
        atlas->_glyphs[static_cast<std::size_t>(c)] = {
            {q.x0, q.y0}, {q.x1, q.y1}, {q.s0, q.t0}, {q.s1, q.t1}, x};
    }
    return atlas;
}

namespace {

// Where the shapes sit in the bottom strip, in texels: the dot with a border
// of one texel that repeats its edge, as a texture of its own that wraps
// would read it (the dot is symmetric); the solid block beside it.
constexpr int kDotLeft = 1;
// Clear of the dot, whose border reaches from column 0 to column 33.
constexpr int kSolidLeft = 40;
constexpr int kSolidSize = 4;

}  // namespace

AtlasArea FontAtlas::Dot() {
    constexpr float texel = 1.0f / kAtlasSize;
    return {glm::vec2(kDotLeft, kShapeTop) * texel, glm::vec2(kDotLeft + kDotSize, kShapeTop + kDotSize) * texel};
}

AtlasArea FontAtlas::Solid() {
    constexpr float texel = 1.0f / kAtlasSize;
    // Texel (42, 990), two texels from each side of the block, so a read that blends in the
    // neighbouring texels still finds full coverage.
    const glm::vec2 middle = (glm::vec2(kSolidLeft, kShapeTop) + 0.5f * kSolidSize) * texel;
    return {middle, middle};
}

void FontAtlas::DrawShapes() {
    auto at = [&](int x, int y) -> std::uint8_t& { return _coverage[static_cast<std::size_t>(y) * kAtlasSize + x]; };
    // Runs one texel beyond the dot on each side; the clamp below makes those border texels copies
    // of the nearest edge texel.
    for (int y = -1; y <= kDotSize; ++y) {
        for (int x = -1; x <= kDotSize; ++x) {
            const int inX = std::clamp(x, 0, kDotSize - 1), inY = std::clamp(y, 0, kDotSize - 1);
            // Distance from the dot's centre, 1 at its rim. Coverage is full up to r = 2/3 and
            // then fades: r = 5/6 gives 127, and the corners give 0.
            const float r = glm::length(glm::vec2(inX + 0.5f, inY + 0.5f) / (kDotSize * 0.5f) - glm::vec2(1.0f));
            at(kDotLeft + x, kShapeTop + y) = static_cast<std::uint8_t>(255.0f * std::clamp((1.0f - r) * 3.0f, 0.0f, 1.0f));
        }
    }
    for (int y = 0; y < kSolidSize; ++y) {
        for (int x = 0; x < kSolidSize; ++x) at(kSolidLeft + x, kShapeTop + y) = 255;
    }
}

const FontAtlas::Glyph& FontAtlas::Find(std::uint32_t codepoint) const {
    // Control characters such as a tab fall below kFirst and show as "?" too; Layout takes out
    // line breaks before it asks.
    if (codepoint >= static_cast<std::uint32_t>(kFirst) && codepoint < _glyphs.size()) {
        return _glyphs[codepoint];
    }
    return _glyphs['?'];
}

TextLayout FontAtlas::LayoutToFit(const std::vector<TextRun>& runs, HorizontalAlign align, glm::vec2 box,
                                  float minLineHeight) const {
    TextLayout layout = Layout(runs, align);
    float fit = 1.0f;
    // The tighter side decides: a 200 x 50 layout in a 100 x 40 box gives 0.5, not 0.8.
    if (box.x > 0.0f && layout.size.x > box.x) fit = box.x / layout.size.x;
    if (box.y > 0.0f && layout.size.y > box.y) fit = std::min(fit, box.y / layout.size.y);
    if (fit >= 1.0f) return layout;
    // With runs of 20 and 8, a minimum of 10 and a fit of 0.3, the factor is held at 0.5 and the
    // runs become 10 and 4. The result may then still overflow the box.
    float largest = 0.0f;
    for (const TextRun& run : runs) largest = std::max(largest, run.lineHeight);
    // Each run keeps its share of the largest; the largest stops at the minimum.
    if (largest > 0.0f) fit = std::max(fit, std::min(1.0f, minLineHeight / largest));
    // Reached when the minimum is no smaller than the largest run: the text is not shrunk, and not
    // enlarged either.
    if (fit >= 1.0f) return layout;
    std::vector<TextRun> smaller = runs;
    for (TextRun& run : smaller) run.lineHeight *= fit;
    return Layout(smaller, align);
}

TextLayout FontAtlas::Layout(const std::vector<TextRun>& runs, HorizontalAlign align) const {
    struct Line {
        std::size_t first = 0;
        float width = 0.0f;
        float height = 0.0f;
    };
    // Glyphs are placed on a baseline of the baked size first; each line is
    // moved down to its place once its height is known.
    TextLayout layout;
    // There is one line from the start, so empty text still has a line to measure.
    std::vector<Line> lines(1);
    float pen = 0.0f;
    for (const TextRun& run : runs) {
        const float scale = run.lineHeight / _lineHeight;
        // A taller run later on the same line raises the whole line, so the baseline cannot be
        // fixed before the line ends.
        lines.back().height = std::max(lines.back().height, run.lineHeight);
        for (std::uint32_t codepoint : DecodeUtf8(run.text)) {
            if (codepoint == '\n') {
                lines.back().width = pen;
                if (lines.back().height == 0.0f) lines.back().height = run.lineHeight;
                // The new line begins at the next glyph to be added and takes the run's height at
                // once, so blank lines keep theirs: "a\n\nb" at height 10 is 30 tall.
                lines.push_back({layout.glyphs.size(), 0.0f, run.lineHeight});
                pen = 0.0f;
                continue;
            }
            if (codepoint == '\r') continue;
            const Glyph& glyph = Find(codepoint == 0xA0 ? ' ' : codepoint);
            // Spaces only move the pen; they get no quad.
            if (codepoint != ' ' && codepoint != 0xA0) {
                layout.glyphs.push_back({glm::vec2(pen, 0.0f) + glyph.p0 * scale,
                                         glm::vec2(pen, 0.0f) + glyph.p1 * scale, glyph.uv0, glyph.uv1,
                                         run.color});
            }
            pen += glyph.advance * scale;
        }
    }
    lines.back().width = pen;

    float widest = 0.0f;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    float top = 0.0f;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const float slack = widest - lines[l].width;
        const float shift = align == HorizontalAlign::Left ? 0.0f : align == HorizontalAlign::Center ? slack * 0.5f : slack;
        // Runs of different size on a line share this baseline, set by the line's height, not by
        // their own.
        const float baseline = top + lines[l].height * (_ascent / _lineHeight);
        // A blank line starts where the next one does, so its range is empty.
        const std::size_t end = l + 1 < lines.size() ? lines[l + 1].first : layout.glyphs.size();
        for (std::size_t g = lines[l].first; g < end; ++g) {
            layout.glyphs[g].p0 += glm::vec2(shift, baseline);
            layout.glyphs[g].p1 += glm::vec2(shift, baseline);
        }
        top += lines[l].height;
    }
    layout.size = {widest, top};
    return layout;
}

}  // namespace platform
