/*
 * Tests baking a font into a glyph atlas, laying out text with it, decoding UTF-8 and keeping the
 * baked atlas in a cache file. One atlas loaded from the default font serves the layout tests, and
 * the cache tests compare against it as the fresh bake. The cache tests work on a copy of the font
 * in a temporary folder. They tell a cache that was read from one that was baked again by the
 * captured log, so the log has to be cleared before the loads being judged.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/core/log.h"
#include "platform/gl/font_atlas.h"
#include "tests/engine/fixtures/temp_dir.h"

namespace platform {
namespace {

// Loads the font once for a whole suite, as the tests only read it. The cache fixture below
// inherits the suite set-up too, so its suite loads and frees an atlas of its own through the same
// static pointer.
class FontAtlasTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        // Ownership passes to the raw static pointer here, and TearDownTestSuite deletes it.
        _font = FontAtlas::Load(DefaultFontPath(), error).release();
        ASSERT_NE(_font, nullptr) << error;
    }
    static void TearDownTestSuite() { delete _font; }
    static FontAtlas* _font;
};

FontAtlas* FontAtlasTest::_font = nullptr;

TEST_F(FontAtlasTest, LinesStackAndAlignWithinTheWidest) {
    const TextLayout left = _font->Layout("Wide line\nab", 20.0f, HorizontalAlign::Left);
    const TextLayout right = _font->Layout("Wide line\nab", 20.0f, HorizontalAlign::Right);
    // Eight letters of "Wide line" and two of "ab" make ten: glyphs 0 to 7 are the first line, 8
    // is "a" and 9 is "b".
    ASSERT_EQ(left.glyphs.size(), 10u);  // the space draws nothing
    // A line is as high as its font size, so two lines at 20 make 40, with y growing downwards.
    EXPECT_EQ(left.size.y, 40.0f);
    EXPECT_GT(left.size.x, 60.0f);
    // First line glyphs sit in the top line, the second line's below.
    EXPECT_LT(left.glyphs[0].p1.y, 20.5f);
    EXPECT_GT(left.glyphs[8].p0.y, 20.0f);
    // The short line starts at the left edge, or ends at the right edge.
    EXPECT_LT(left.glyphs[8].p0.x, 3.0f);
    EXPECT_GT(right.glyphs[9].p1.x, right.size.x - 3.0f);
    EXPECT_EQ(left.glyphs[0].p0, right.glyphs[0].p0);  // the widest line does not move

    const TextLayout doubled = _font->Layout("Wide line\nab", 40.0f, HorizontalAlign::Left);
    EXPECT_NEAR(doubled.size.x, left.size.x * 2.0f, 1e-3f);
}

TEST_F(FontAtlasTest, ATextTooLongForItsBoxShrinksToItButNotBelowItsMinimum) {
    // One line at size 60 is 60 high. A box 30 high therefore gives 30 / 60, half the width; a box
    // a quarter as wide would ask for size 15, but the minimum of 30 stops it at half as well.
    const TextLayout whole = _font->Layout("2147483647", 60.0f, HorizontalAlign::Center);
    const float width = whole.size.x;
    const struct {
        glm::vec2 box;
        float minimum;
        float expectedWidth;
    } cases[] = {
        {{width * 2.0f, 100.0f}, 10.0f, width},            // fits: as it is, never larger
        {{width * 0.5f, 100.0f}, 10.0f, width * 0.5f},     // too wide: half the size
        {{width, 30.0f}, 10.0f, width * 0.5f},             // too tall: the height decides
        {{width * 0.25f, 0.0f}, 30.0f, width * 0.5f},      // the minimum holds; 0 leaves the height free
    };
    for (const auto& c : cases) {
        const TextLayout fitted =
            _font->LayoutToFit({{"2147483647", 60.0f, glm::vec4(1.0f)}}, HorizontalAlign::Center, c.box, c.minimum);
        EXPECT_NEAR(fitted.size.x, c.expectedWidth, 0.5f) << c.box.x << " x " << c.box.y;
    }
    // Runs of two sizes keep their proportion.
    const TextLayout mixed = _font->LayoutToFit({{"x ", 20.0f, glm::vec4(1.0f)}, {"500", 40.0f, glm::vec4(1.0f)}},
                                                HorizontalAlign::Left, {0.0f, 20.0f}, 1.0f);
    // The run of size 40 sets the line height, so fitting it into 20 halves both runs, to 10 and
    // 20. The width of 0 sets no limit.
    EXPECT_NEAR(mixed.size.y, 20.0f, 1e-3f);
}

TEST_F(FontAtlasTest, RunsKeepTheirColourAndTheTallestRunSetsTheLine) {
    const TextLayout layout = _font->Layout(
        {{"Coin ", 20.0f, {1, 1, 1, 1}}, {"x2", 40.0f, {1, 0, 0, 1}}, {"\nnext", 10.0f, {0, 1, 0, 1}}},
        HorizontalAlign::Left);
    // The space has no glyph, so "Coin" is glyphs 0 to 3, "x2" is 4 and 5, and "next" is 6 to 9.
    ASSERT_EQ(layout.glyphs.size(), 10u);
    EXPECT_EQ(layout.glyphs[0].color, glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(layout.glyphs[4].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(layout.glyphs[9].color, glm::vec4(0, 1, 0, 1));
    // The first line is as high as its tallest run, 40, and the second adds 10.
    EXPECT_EQ(layout.size.y, 50.0f);
    // Runs of one line share its baseline: the bottoms of "C" and "x" line up.
    EXPECT_NEAR(layout.glyphs[0].p1.y, layout.glyphs[4].p1.y, 1.5f);
    EXPECT_GT(layout.glyphs[6].p0.y, 40.0f);  // "next" sits below the tall line
}

TEST_F(FontAtlasTest, UnknownCharactersShowAsQuestionMarks) {
    const TextLayout unknown = _font->Layout("\xE2\x82\xAC", 20.0f, HorizontalAlign::Left);  // U+20AC
    const TextLayout question = _font->Layout("?", 20.0f, HorizontalAlign::Left);
    ASSERT_EQ(unknown.glyphs.size(), 1u);
    // Equal texture coordinates mean the same pixels of the atlas, so the replacement is the real
    // "?" glyph.
    EXPECT_EQ(unknown.glyphs[0].uv0, question.glyphs[0].uv0);
    const TextLayout latin = _font->Layout("\xC3\xA9", 20.0f, HorizontalAlign::Left);  // é
    EXPECT_NE(latin.glyphs[0].uv0, question.glyphs[0].uv0);
}

TEST_F(FontAtlasTest, ShapesBesideTheGlyphsReadAsTheyShould) {
    const std::vector<std::uint8_t>& coverage = _font->Coverage();
    // Coverage is one byte a texel, row after row, and the conversion to integers picks the texel
    // that holds the point.
    auto read = [&](glm::vec2 uv) {
        const glm::ivec2 texel(uv * static_cast<float>(FontAtlas::kAtlasSize));
        return coverage[static_cast<std::size_t>(texel.y) * FontAtlas::kAtlasSize + texel.x];
    };
    const AtlasArea solid = FontAtlas::Solid();
    // The area is a single point, so a quad of whatever size drawn with it reads the same full
    // texel everywhere.
    EXPECT_EQ(solid.uv0, solid.uv1);
    EXPECT_EQ(read(solid.uv0), 255);
    // The dot is full in its middle and fades out towards its edges.
    const AtlasArea dot = FontAtlas::Dot();
    EXPECT_EQ(read(0.5f * (dot.uv0 + dot.uv1)), 255);
    EXPECT_EQ(read(dot.uv0), 0);
    // Halfway down the left edge a round dot comes closest to the border, and even there the
    // coverage must be below 64 of 255.
    EXPECT_LT(read(glm::vec2(dot.uv0.x, 0.5f * (dot.uv0.y + dot.uv1.y))), 64);
    // No glyph reaches down into the shapes.
    const float shapesTop = std::min(dot.uv0.y, solid.uv0.y) - 1.0f / FontAtlas::kAtlasSize;
    for (int c = 32; c < 256; ++c) {
        // From 128 on, a character takes two bytes in UTF-8: 0xE9 becomes 0xC0 | 3 = 0xC3 and 0x80
        // | 0x29 = 0xA9.
        const std::string text = c < 128 ? std::string(1, static_cast<char>(c))
                                         : std::string{static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
        for (const GlyphQuad& glyph : _font->Layout(text, 20.0f, HorizontalAlign::Left).glyphs) {
            EXPECT_LT(std::max(glyph.uv0.y, glyph.uv1.y), shapesTop) << "character " << c;
        }
    }
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE2\x82\xAC"), (std::vector<std::uint32_t>{'a', 0xE9, 0x20AC}));
    EXPECT_EQ(DecodeUtf8("\xC3"), (std::vector<std::uint32_t>{0xFFFD}));           // cut short
    // The literal is in two pieces because "a" is a hex digit and would otherwise join the escape.
    // The byte that does not fit is not swallowed: it is decoded again on its own.
    EXPECT_EQ(DecodeUtf8("\xC3" "a"), (std::vector<std::uint32_t>{0xFFFD, 'a'}));  // bad follower
    EXPECT_EQ(DecodeUtf8("\xFF"), (std::vector<std::uint32_t>{0xFFFD}));
}

TEST(FontAtlasLoad, MissingOrDamagedFontSaysWhy) {
    std::string error;
    EXPECT_EQ(FontAtlas::Load("/nonexistent/font.ttf", error), nullptr);
    EXPECT_NE(error.find("cannot open"), std::string::npos);
    // This file can be opened but is no font, so the reason must differ from that for a missing
    // file.
    EXPECT_EQ(FontAtlas::Load(MERGELANE_ASSET_DIR "/meshes/Cube.json", error), nullptr);
    EXPECT_NE(error.find("not a TrueType font"), std::string::npos);
}

std::vector<char> Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Truncating matters to the cases that write less than was there, and the temporary stream closes
// at the end of the statement, so the next load sees the whole content.
void Write(const std::filesystem::path& file, const std::vector<char>& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The same glyphs in the same places of the same pixels as a fresh bake.
void ExpectSameAtlas(const FontAtlas& atlas, const FontAtlas& baked) {
    EXPECT_TRUE(atlas.Coverage() == baked.Coverage());
    const TextLayout a = atlas.Layout("Merge \xC3\xA9 x2?\nrun", 30.0f, HorizontalAlign::Center);
    const TextLayout b = baked.Layout("Merge \xC3\xA9 x2?\nrun", 30.0f, HorizontalAlign::Center);
    // Stops on differing counts, because the loop uses the indices of one layout to read the
    // other.
    ASSERT_EQ(a.glyphs.size(), b.glyphs.size());
    EXPECT_EQ(a.size, b.size);
    for (std::size_t i = 0; i < a.glyphs.size(); ++i) {
        EXPECT_EQ(a.glyphs[i].p0, b.glyphs[i].p0);
        EXPECT_EQ(a.glyphs[i].p1, b.glyphs[i].p1);
        EXPECT_EQ(a.glyphs[i].uv0, b.glyphs[i].uv0);
        EXPECT_EQ(a.glyphs[i].uv1, b.glyphs[i].uv1);
    }
}

class FontAtlasCache : public FontAtlasTest {
protected:
    void SetUp() override {
        // Messages left by an earlier test would otherwise answer for this one.
        engine::Log::ClearCapture();
        // A font of our own, so that the test can make it change.
        std::filesystem::copy_file(DefaultFontPath(), _ttf);
    }
    // A failed load is recorded with its reason but does not stop the test, so the caller may
    // still receive null.
    std::unique_ptr<FontAtlas> Load() {
        std::string error;
        auto atlas = FontAtlas::LoadCached(_ttf, _cache, error);
        EXPECT_NE(atlas, nullptr) << error;
        return atlas;
    }
    // Must stay above the two paths: members are initialised in the order they are declared, and
    // both paths are built from this folder.
    engine::testing::TempDir _dir;
    std::filesystem::path _ttf = _dir / "font.ttf";
    std::filesystem::path _cache = _dir / "atlas.cache";
};

TEST_F(FontAtlasCache, IsWrittenOnceAndReadBackAsTheSameAtlas) {
    const auto baked = Load();
    ASSERT_TRUE(std::filesystem::exists(_cache));
    const auto written = std::filesystem::last_write_time(_cache);
    ExpectSameAtlas(*baked, *_font);

    const auto cached = Load();
    ASSERT_NE(cached, nullptr);
    ExpectSameAtlas(*cached, *_font);
    EXPECT_EQ(std::filesystem::last_write_time(_cache), written);
    // The log was last cleared in SetUp, so this covers both loads: a cache that does not exist
    // yet is baked without this message.
    EXPECT_FALSE(engine::Log::Contains("baked again"));
    // Empty rows at the bottom are not kept.
    EXPECT_LT(std::filesystem::file_size(_cache), std::size_t{FontAtlas::kAtlasSize} * FontAtlas::kAtlasSize);
}

TEST_F(FontAtlasCache, DamagedOrOutOfDateIsBakedAgainAndRewritten) {
    Load();
    const std::vector<char> good = Bytes(_cache);
    const struct {
        const char* name;
        std::function<void()> spoil;
    } cases[] = {
        {"empty", [&] { Write(_cache, {}); }},
        {"cut short", [&] { Write(_cache, std::vector<char>(good.begin(), good.end() - 100)); }},
        {"one byte more", [&] { auto b = good; b.push_back(0); Write(_cache, b); }},
        {"bad magic", [&] { auto b = good; b[0] = 'X'; Write(_cache, b); }},
        {"garbage of the same size", [&] { Write(_cache, std::vector<char>(good.size(), '\x7f')); }},
        {"glyph coordinates past the atlas", [&] {
             // The first glyph's first texture coordinate, set to 2.0f.
             auto b = good;
             // The key's length is stored at offset 12 and the key begins at 16, so what follows
             // moves with it. With a key of 40 bytes the float goes to 16 + 40 + 12 + 16 = 84. The
             // file keeps its size and its key, so only a check of the values themselves can
             // notice.
             std::uint32_t keySize = 0;
             std::memcpy(&keySize, b.data() + 12, 4);
             const float outside = 2.0f;
             std::memcpy(b.data() + 16 + keySize + 12 + 4 * sizeof(float), &outside, sizeof(float));
             Write(_cache, b);
         }},
        {"another font file", [&] {
             // Only the font's write time changes, not its content or the cache, so the time alone
             // must make the cache out of date.
             std::filesystem::last_write_time(_ttf, std::filesystem::last_write_time(_ttf) + std::chrono::hours(1));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores the cache but not the font's write time, so the case that changes the font has
        // to stay last.
        Write(_cache, good);
        c.spoil();
        engine::Log::ClearCapture();
        const auto atlas = Load();
        ASSERT_NE(atlas, nullptr);
        ExpectSameAtlas(*atlas, *_font);
        EXPECT_TRUE(engine::Log::Contains("out of date or damaged; baked again"));
        // Rewritten: the next start reads it.
        engine::Log::ClearCapture();
        Load();
        EXPECT_FALSE(engine::Log::Contains("baked again"));
    }
}

TEST_F(FontAtlasCache, AnUnwritablePlaceOnlyCostsTheBaking) {
    // The parent folder does not exist, so the cache cannot be written; the atlas must come back
    // all the same, with only a log message to show for it.
    _cache = _dir / "missing-folder" / "atlas.cache";
    const auto atlas = Load();
    ASSERT_NE(atlas, nullptr);
    ExpectSameAtlas(*atlas, *_font);
    EXPECT_TRUE(engine::Log::Contains("not written"));
}

TEST_F(FontAtlasCache, AMissingFontIsStillAnError) {
    std::string error;
    EXPECT_EQ(FontAtlas::LoadCached(_dir / "none.ttf", _cache, error), nullptr);
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

}  // namespace
}  // namespace platform
