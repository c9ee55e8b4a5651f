#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gl/ui_quads.h"

namespace platform {
namespace {

float Area(const std::vector<UiQuad>& quads) {
    float area = 0.0f;
    for (const UiQuad& quad : quads) area += (quad.p1.x - quad.p0.x) * (quad.p1.y - quad.p0.y);
    return area;
}

// Where a quad's texture mapping puts a point it covers.
glm::vec2 UvAt(const UiQuad& quad, glm::vec2 p) {
    return quad.uv0 + (p - quad.p0) / (quad.p1 - quad.p0) * (quad.uv1 - quad.uv0);
}

TEST(UiQuadCutOut, LeavesTheRimRoundAHoleWithTheSameMapping) {
    const UiQuad whole{{0, 0}, {100, 50}, {0.2f, 0.1f}, {0.6f, 0.9f}};
    const struct {
        const char* name;
        glm::vec2 p0, p1;
        float area;
        std::size_t pieces;
    } cases[] = {
        {"inside", {20, 10}, {80, 40}, 5000 - 1800, 4},
        {"over the left edge", {-10, 10}, {30, 40}, 5000 - 900, 3},
        {"across the whole width", {-1, 20}, {101, 30}, 5000 - 1000, 2},
        {"over all of it", {-1, -1}, {101, 51}, 0, 0},
        {"beside it", {100, 0}, {120, 50}, 5000, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<UiQuad> quads{whole};
        CutOut(quads, c.p0, c.p1);
        EXPECT_EQ(quads.size(), c.pieces);
        EXPECT_FLOAT_EQ(Area(quads), c.area);
        for (const UiQuad& piece : quads) {
            const glm::vec2 low = glm::max(piece.p0, c.p0), high = glm::min(piece.p1, c.p1);
            EXPECT_TRUE(high.x <= low.x || high.y <= low.y) << "a piece overlaps the hole";
            for (const glm::vec2 corner : {piece.p0, piece.p1}) {
                EXPECT_NEAR(glm::length(UvAt(piece, corner) - UvAt(whole, corner)), 0.0f, 1e-6f);
            }
        }
    }
}

// A 6 x 4 sprite, opaque but for its top left texel and a half-clear one.
engine::Sprite Fixture() {
    std::vector<std::uint8_t> rgba(6 * 4 * 4, 255);
    rgba[3] = 0;
    rgba[(2 * 6 + 5) * 4 + 3] = 128;
    return engine::Sprite("Fixture", 6, 4, std::move(rgba));
}

TEST(UiQuadOpaqueTexels, AsksWholeRectanglesAndWrapsRound) {
    const OpaqueTexels texels(Fixture());
    const struct {
        int x0, y0, x1, y1;
        bool opaque;
    } cases[] = {
        {1, 0, 5, 2, true},    // clear of both
        {0, 0, 1, 1, false},   // the clear texel
        {1, 1, 6, 4, false},   // the half-clear one, at the far corner
        {1, 3, 5, 5, true},    // down past the bottom into row 0, right of the clear texel
        {-1, 1, 2, 4, false},  // left of the sprite wraps to the half-clear column
        {-1, 0, 1, 1, false},  // and round to the clear texel
        {0, 0, 0, 4, true},    // nothing asked
        {-20, 1, 20, 2, true}, // row 1 however often it repeats
    };
    for (const auto& c : cases) {
        EXPECT_EQ(texels.All(c.x0, c.y0, c.x1, c.y1), c.opaque) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
    }
}

TEST(UiQuadOpaqueQuads, OnlyWhatTheImageDrawsFullyOpaque) {
    // A 12 x 12 card, rounded corners clear; border 4 texels, drawn at twice its size.
    std::vector<std::uint8_t> rgba(12 * 12 * 4, 255);
    for (const int corner : {0, 11, 12 * 11, 12 * 12 - 1}) rgba[static_cast<std::size_t>(corner) * 4 + 3] = 0;
    const engine::Sprite card("Card", 12, 12, std::move(rgba));
    const OpaqueTexels texels(card);
    engine::UiDrawItem item;
    item.sprite = "Card";
    item.min = {10, 10};
    item.max = {110, 70};
    item.slice = glm::vec4(4.0f);
    item.sliceScale = 2.0f;

    // The corners read the clear texels; the middle and the edges do not.
    const std::vector<UiQuad> cross = OpaqueQuads(item, &texels);
    EXPECT_EQ(cross.size(), 5u);
    EXPECT_FLOAT_EQ(Area(cross), 100.0f * 60.0f - 4 * 8.0f * 8.0f);

    engine::UiDrawItem seeThrough = item;
    seeThrough.color.a = 0.99f;
    engine::UiDrawItem part = item;
    part.fill = 0.5f;
    engine::UiDrawItem text = item;
    text.kind = engine::UiDrawItem::Kind::Text;
    for (const auto* none : {&seeThrough, &part, &text}) EXPECT_TRUE(OpaqueQuads(*none, &texels).empty());
    EXPECT_TRUE(OpaqueQuads(item, nullptr).empty()) << "a sprite that is not there";

    engine::UiDrawItem plain = item;
    plain.sprite.clear();
    EXPECT_FLOAT_EQ(Area(OpaqueQuads(plain, nullptr)), 100.0f * 60.0f);
    engine::UiDrawItem simple = item;
    simple.slice = glm::vec4(0.0f);
    EXPECT_TRUE(OpaqueQuads(simple, &texels).empty()) << "stretched whole, it shows its clear corners";
}

}  // namespace
}  // namespace platform
