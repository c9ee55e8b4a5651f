#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>


namespace platform {

enum class HorizontalAlign { Left, Center, Right };

// Where a 3 x 3 alignment puts text: across, and down (0 top, 0.5 middle, 1 bottom).
inline HorizontalAlign AlignAcross(int alignment) { return static_cast<HorizontalAlign>(alignment % 3); }
inline float AlignDown(int alignment) { return static_cast<float>(alignment / 3) * 0.5f; }

// A stretch of text in one size and colour.
struct TextRun {
    std::string text;
    float lineHeight = 0.0f;
    glm::vec4 color{1.0f};
};

// One glyph of laid-out text: corners in text units with y downwards, from
// the top left of the block, and its place in the atlas.
struct GlyphQuad {
    glm::vec2 p0, p1;
    glm::vec2 uv0, uv1;
    glm::vec4 color{1.0f};
};

struct TextLayout {
    std::vector<GlyphQuad> glyphs;
    glm::vec2 size{0.0f};  // width of the widest line, height of all lines
};

// A place in the atlas, in texture coordinates.
struct AtlasArea {
    glm::vec2 uv0, uv1;
};

// A TrueType font rasterised once into a one-channel coverage atlas (Latin-1),
// and the layout of text with it. Knows nothing of OpenGL. Below the glyphs
// it also holds the two shapes that quads without a texture of their own
// draw in the world, so that these, particles and text share one texture.
class FontAtlas {
public:
    static constexpr int kAtlasSize = 1024;
    // A soft round dot (a particle), read edge to edge.
    static AtlasArea Dot();
    // Fully covered: every point of it reads 1 (its middle, as one point).
    static AtlasArea Solid();

    // Nothing, with the reason in `error`, when the font cannot be read.
    static std::unique_ptr<FontAtlas> Load(const std::filesystem::path& ttf, std::string& error);
    // The same, read from `cacheFile` when that was baked from this very font
    // file, else baked and written there for the next start: baking is the
    // slowest step of opening the window. A cache that cannot be read or
    // written costs only the baking.
    static std::unique_ptr<FontAtlas> LoadCached(const std::filesystem::path& ttf,
                                                 const std::filesystem::path& cacheFile, std::string& error);

    // Lines as tall as their tallest run, each placed by `align` within the
    // widest. Characters outside the atlas show as "?".
    TextLayout Layout(const std::vector<TextRun>& runs, HorizontalAlign align) const;
    TextLayout Layout(std::string_view utf8, float lineHeight, HorizontalAlign align) const {
        return Layout({TextRun{std::string(utf8), lineHeight}}, align);
    }

    // The layout of `runs` drawn smaller, if need be, so that it fits `box`
    // (text units; a side of 0 does not limit): every run shrunk by one
    // factor, but no run's line height below `minLineHeight`.
    TextLayout LayoutToFit(const std::vector<TextRun>& runs, HorizontalAlign align, glm::vec2 box,
                           float minLineHeight) const;

    const std::vector<std::uint8_t>& Coverage() const { return _coverage; }
    // Once the GPU holds its copy, this one is a megabyte nobody reads.
    void ReleaseCoverage() { std::vector<std::uint8_t>().swap(_coverage); }

private:
    struct Glyph {
        glm::vec2 p0, p1;  // at the baked size, from the pen on the baseline
        glm::vec2 uv0, uv1;
        float advance = 0.0f;
    };

    // What is baked: Latin-1, at this size, oversampled for smooth scaling.
    static constexpr float kBakePixels = 56.0f;
    static constexpr int kOversampling = 2;
    static constexpr int kFirst = 32;
    static constexpr int kLast = 255;

    // The strip of rows at the bottom that the shapes take.
    static constexpr int kShapeRows = 40;
    static constexpr int kDotSize = 32;
    // The shapes' top row: clear of the glyphs, with room for the dot's border.
    static constexpr int kShapeTop = kAtlasSize - kShapeRows + 4;
    FontAtlas() = default;
    void DrawShapes();
    const Glyph& Find(std::uint32_t codepoint) const;

    // The cache file's bytes, and the atlas back from them; nothing when they
    // are not an intact cache made under `key`.
    std::vector<char> Serialize(const std::string& key) const;
    static std::unique_ptr<FontAtlas> Parse(const std::vector<char>& bytes, const std::string& key);

    std::vector<std::uint8_t> _coverage;
    std::vector<Glyph> _glyphs;  // by codepoint, 0..255
    float _ascent = 0.0f;
    float _lineHeight = 1.0f;  // at the baked size
};

// Codepoints of UTF-8 text; a malformed byte reads as U+FFFD.
std::vector<std::uint32_t> DecodeUtf8(std::string_view text);

// The font every text uses.
std::filesystem::path DefaultFontPath();

}  // namespace platform
