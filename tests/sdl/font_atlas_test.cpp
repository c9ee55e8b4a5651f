#include <gtest/gtest.h>

#include "platform/sdl/font_atlas.h"

namespace platform {
namespace {

class FontAtlasTest : public ::testing::Test {
protected:
    // Runs once for each suite, so again for FontAtlasCache, which inherits it and sets the shared
    // pointer anew. release() leaves the atlas owned by that pointer until TearDownTestSuite
    // deletes it.
    static void SetUpTestSuite() {
        std::string error;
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
    // Eight letters on the first line and two on the second, so glyph 8 is "a" and glyph 9 is "b".
    // Two lines of 20 make the height of 40.
    ASSERT_EQ(left.glyphs.size(), 10u);  // the space draws nothing
    EXPECT_EQ(left.size.y, 40.0f);
    EXPECT_GT(left.size.x, 60.0f);
    // First line glyphs sit in the top line, the second line's below.
    EXPECT_LT(left.glyphs[0].p1.y, 20.5f);
    EXPECT_GT(left.glyphs[8].p0.y, 20.0f);
    // The short line starts at the left edge, or ends at the right edge.
    EXPECT_LT(left.glyphs[8].p0.x, 3.0f);
    EXPECT_GT(right.glyphs[9].p1.x, right.size.x - 3.0f);
    EXPECT_EQ(left.glyphs[0].p0, right.glyphs[0].p0);  // the widest line does not move

    // Twice the size gives twice the width, so advances must scale without being rounded to whole
    // pixels on the way.
    const TextLayout doubled = _font->Layout("Wide line\nab", 40.0f, HorizontalAlign::Left);
    EXPECT_NEAR(doubled.size.x, left.size.x * 2.0f, 1e-3f);
}

TEST_F(FontAtlasTest, RunsKeepTheirColourAndTheTallestRunSetsTheLine) {
    const TextLayout layout = _font->Layout(
        {{"Coin ", 20.0f, {1, 1, 1, 1}}, {"x2", 40.0f, {1, 0, 0, 1}}, {"\nnext", 10.0f, {0, 1, 0, 1}}},
        HorizontalAlign::Left);
    // Glyphs 0 to 3 are "Coin", 4 and 5 are "x2", 6 to 9 are "next"; the space and the line break
    // give none. The height is 40 for the tallest run of the first line plus 10 for the second,
    // which makes 50.
    ASSERT_EQ(layout.glyphs.size(), 10u);
    EXPECT_EQ(layout.glyphs[0].color, glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(layout.glyphs[4].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(layout.glyphs[9].color, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(layout.size.y, 50.0f);
    // Runs of one line share its baseline: the bottoms of "C" and "x" line up.
    EXPECT_NEAR(layout.glyphs[0].p1.y, layout.glyphs[4].p1.y, 1.5f);
    EXPECT_GT(layout.glyphs[6].p0.y, 40.0f);  // "next" sits below the tall line
}

TEST_F(FontAtlasTest, UnknownCharactersShowAsQuestionMarks) {
    const TextLayout unknown = _font->Layout("\xE2\x82\xAC", 20.0f, HorizontalAlign::Left);  // U+20AC
    const TextLayout question = _font->Layout("?", 20.0f, HorizontalAlign::Left);
    // Three bytes make one character, so a single question mark is expected and not one for each
    // byte.
    ASSERT_EQ(unknown.glyphs.size(), 1u);
    EXPECT_EQ(unknown.glyphs[0].uv0, question.glyphs[0].uv0);
    const TextLayout latin = _font->Layout("\xC3\xA9", 20.0f, HorizontalAlign::Left);  // é
    EXPECT_NE(latin.glyphs[0].uv0, question.glyphs[0].uv0);
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE2\x82\xAC"), (std::vector<std::uint32_t>{'a', 0xE9, 0x20AC}));
    EXPECT_EQ(DecodeUtf8("\xC3"), (std::vector<std::uint32_t>{0xFFFD}));           // cut short
    // The literal is split because "\xC3a" would be read as one hex escape. The byte that breaks
    // the sequence is not swallowed: it is decoded again as a character of its own.
    EXPECT_EQ(DecodeUtf8("\xC3" "a"), (std::vector<std::uint32_t>{0xFFFD, 'a'}));  // bad follower
    // 0xFF can not begin any UTF-8 sequence.
    EXPECT_EQ(DecodeUtf8("\xFF"), (std::vector<std::uint32_t>{0xFFFD}));
}

TEST(FontAtlasLoad, MissingOrDamagedFontSaysWhy) {
    std::string error;
    EXPECT_EQ(FontAtlas::Load("/nonexistent/font.ttf", error), nullptr);
    EXPECT_NE(error.find("cannot open"), std::string::npos);
    // This file exists and opens, so the load gets past the first error and fails on the contents
    // instead.
    EXPECT_EQ(FontAtlas::Load(MERGELANE_ASSET_DIR "/meshes/Cube.json", error), nullptr);
    EXPECT_NE(error.find("not a TrueType font"), std::string::npos);
}

}  // namespace
}  // namespace platform
