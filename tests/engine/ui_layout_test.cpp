/*
 * Checks the UI from anchors to draw list: where rects land in screen pixels, which graphics are
 * drawn and in what order, and how rich text splits into runs. The tests build canvases and images
 * in a fresh World, then read the result through RectTransform-style queries, LayoutUi or
 * CollectUiDrawList. Screen size is shared state that ScreenGuard changes for a scope, and the
 * expected numbers outside such a scope are for 1080 x 1920. Layout offsets count y upwards, while
 * screen rects start at the top left and count y downwards.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "engine/ui/rich_text.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/internal/ui/ui_layout.h"
#include "tests/engine/ui_test_support.h"

namespace engine {
namespace {

using namespace engine::testing;

// Compares each edge on its own, so a failure names the coordinate that is off. The hundredth of a
// pixel allowed absorbs float rounding and the shortened square root of two used in one case.
void ExpectRect(const ScreenRect& actual, const ScreenRect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
    EXPECT_NEAR(actual.w, expected.w, 0.01f);
    EXPECT_NEAR(actual.h, expected.h, 0.01f);
}

// One screen and the rect a widget must get on it. The width and height are in pixels, and match
// is 0 to scale by width, 1 by height, or a blend between. The mode stays last because it has a
// default, so rows that use match can leave it out.
struct LayoutCase {
    const char* name;
    int width;
    int height;
    float match;
    RectLayout layout;
    ScreenRect expected;
    CanvasScaler::ScreenMatchMode mode = CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

// Pinned by its own top right corner to that of the canvas. At 1080 wide the right edge is 1080 -
// 20 = 1060, so x is 1060 - 200 = 860 and y is 30.
constexpr RectLayout kTopRight{.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1},
                             .anchoredPosition = {-20, -30}, .sizeDelta = {200, 100}};
// The anchors span the full width, so sizeDelta.x is added to that span instead of being the
// width: 1080 - 40 = 1040, with 20 left on each side. The top is 1920 - 40 - 150 = 1730.
constexpr RectLayout kBottomBar{.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0},
                              .anchoredPosition = {0, 40}, .sizeDelta = {-40, 150}};
// Relies on the default anchors and pivot being the centre. On 1080 x 1920 the middle moves up to
// 960 - 300 = 660, so the top edge is 660 - 100 = 560.
constexpr RectLayout kCentreUp{.anchoredPosition = {0, 300}, .sizeDelta = {400, 200}};

class UiLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(UiLayout, AnchorsFollowTheScreen) {
    const LayoutCase& c = GetParam();
    ScreenGuard screen(c.width, c.height);
    World world;
    GameObject& canvas = MakeCanvas(world, "Canvas", 0, c.match);
    canvas.GetComponent<CanvasScaler>()->screenMatchMode = c.mode;
    Image& image = MakeImage(world, "Widget", canvas, c.layout);
    ExpectRect(image.Rect().ScreenBounds(), c.expected);
    // Reading the position back must give the authored canvas units, not pixels, whatever scale
    // the screen led to.
    EXPECT_NEAR(glm::length(image.Rect().AnchoredPosition() - c.layout.anchoredPosition), 0.0f, 1e-3f);
}

// Case names become part of the test names, so they must be unique and hold only letters, digits
// and underscores. In the halfway case the width ratio is 2 and the height ratio 1; their base 2
// logarithms, 1 and 0, blend to 0.5, which gives a scale of 2^0.5, about 1.414.
INSTANTIATE_TEST_SUITE_P(
    Screens, UiLayout,
    ::testing::Values(
        LayoutCase{"TopRightReference", 1080, 1920, 0, kTopRight, {860, 30, 200, 100}},
        LayoutCase{"TopRightHalfSize", 540, 960, 0, kTopRight, {430, 15, 100, 50}},
        LayoutCase{"TopRightWideMatchingHeight", 1440, 1920, 1, kTopRight, {1220, 30, 200, 100}},
        LayoutCase{"BottomBarReference", 1080, 1920, 0, kBottomBar, {20, 1730, 1040, 150}},
        LayoutCase{"BottomBarWideMatchingHeight", 1440, 1920, 1, kBottomBar, {20, 1730, 1400, 150}},
        LayoutCase{"CentreUpIsAboveTheMiddle", 1080, 1920, 0, kCentreUp, {340, 560, 400, 200}},
        LayoutCase{"CentreUpShortScreenMatchingWidth", 1080, 1440, 0, kCentreUp, {340, 320, 400, 200}},
        // 2160 x 1920 is twice the reference wide, as tall: Expand keeps the
        // smaller scale (1), Shrink the larger (2).
        LayoutCase{"ExpandFitsTheNarrowerSide", 2160, 1920, 0, kTopRight, {1940, 30, 200, 100},
                   CanvasScaler::ScreenMatchMode::Expand},
        LayoutCase{"ShrinkFitsTheWiderSide", 2160, 1920, 0, kTopRight, {1720, 60, 400, 200},
                   CanvasScaler::ScreenMatchMode::Shrink},
        LayoutCase{"HalfwayMatchBlendsInLogSpace", 2160, 1920, 0.5f, kTopRight,
                   {2160 - 20 * 1.41421f - 200 * 1.41421f, 30 * 1.41421f, 200 * 1.41421f, 100 * 1.41421f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UiLayoutResize, AnchoredPositionSurvivesAResizeAndTransformMovesFoldIn) {
    World world;
    GameObject& canvas = MakeCanvas(world, "Canvas");
    Image& image = MakeImage(world, "Widget", canvas, kTopRight);
    {
        // The guard lasts for this block only, so the same image is measured at half scale here
        // and at full scale after it, without being placed again.
        ScreenGuard screen(540, 960);
        ExpectRect(image.Rect().ScreenBounds(), {430, 15, 100, 50});
    }
    ExpectRect(image.Rect().ScreenBounds(), {860, 30, 200, 100});

    // A move of the Transform in UI world space (as a tween does) is kept.
    Transform& transform = image.GetTransform();
    transform.SetPosition(transform.Position() + glm::vec3(-100, -50, 0));
    // The move is added to the authored offset: (-20, -30) plus (-100, -50). On screen x drops
    // from 860 to 760, and y grows from 30 to 80 because down is negative in world space.
    EXPECT_NEAR(glm::length(image.Rect().AnchoredPosition() - glm::vec2(-120, -80)), 0.0f, 1e-3f);
    ExpectRect(image.Rect().ScreenBounds(), {760, 80, 200, 100});
}

// The panel covers 340 to 740 across and 760 to 1160 down, and the child hangs from its top left
// corner. Each step changes only the panel, so a moved child shows that the parent's transform was
// applied.
TEST(UiLayoutNested, ChildrenFollowParentScaleRotationAndPivot) {
    World world;
    GameObject& canvas = MakeCanvas(world, "Canvas");
    Image& panel = MakeImage(world, "Panel", canvas, {.sizeDelta = {400, 400}});
    Image& child = MakeImage(world, "Child", panel.GetGameObject(),
                             {.anchorMin = {0, 1}, .anchorMax = {0, 1}, .pivot = {0, 1}, .sizeDelta = {100, 50}});
    ExpectRect(child.Rect().ScreenBounds(), {340, 760, 100, 50});
    EXPECT_EQ(child.Rect().ScreenPosition(), glm::vec2(340, 760));
    // The offset has y upwards, so -20 lands 20 pixels further down the screen.
    EXPECT_EQ(child.Rect().AnchoredToScreen({10, -20}), glm::vec2(350, 780));

    panel.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    // The panel shrinks about its centre (540, 960), which puts its top left corner at 540 - 100 =
    // 440 and 960 - 100 = 860.
    ExpectRect(child.Rect().ScreenBounds(), {440, 860, 50, 25});

    panel.GetTransform().SetLocalScale({1, 1, 1});
    panel.GetTransform().SetLocalEulerAngles({0, 0, 90});  // counterclockwise: top left goes bottom left
    // The child's corner is now at (340, 1160), with its width running up the screen and its
    // height to the right. The bounds therefore swap to 50 wide and 100 tall, starting at 1160 -
    // 100 = 1060.
    ExpectRect(child.Rect().ScreenBounds(), {340, 1060, 50, 100});
    EXPECT_TRUE(child.Rect().ContainsScreenPoint({360, 1140}));
    // x = 415 is 25 past the turned right edge at 390. It would count as a hit if the width and
    // height were not swapped.
    EXPECT_FALSE(child.Rect().ContainsScreenPoint({340 + 75, 1080}));

    panel.GetTransform().SetLocalScale({0, 0, 1});
    // Zero scale collapses the child onto this very point and leaves a matrix without an inverse,
    // so the hit test has to answer no instead of dividing by zero.
    EXPECT_FALSE(child.Rect().ContainsScreenPoint({540, 960}));
}

TEST(UiDrawList, CanvasesBackToFrontWithGeometryAndLook) {
    World world;
    // Created first but sorted last, so the result shows that sort order decides and not creation
    // order.
    GameObject& popup = MakeCanvas(world, "Popup", 10);
    GameObject& screen = MakeCanvas(world, "Screen", 0);
    Image& back = MakeImage(world, "Back", screen, {.sizeDelta = {1080, 1920}});
    back.color = {0, 0, 0, 0.5f};
    Image& gauge = MakeImage(world, "Gauge", popup, {.sizeDelta = {200, 40}});
    gauge.sprite = "Bar";
    gauge.type = Image::Type::Filled;
    gauge.fillAmount = 0.25f;
    gauge.GetTransform().SetLocalEulerAngles({0, 0, 22.5f});
    GameObject& labelObject = world.CreateObject("Label", &popup.GetTransform());
    Place(labelObject, {.sizeDelta = {300, 80}});
    RichText& label = labelObject.AddComponent<RichText>();
    label.text = "<color=#FF0000>LEVEL</color> 5";
    label.fontSize = 40;
    // Fully transparent, so it must add no item; the count of three below depends on that.
    Image& hidden = MakeImage(world, "Hidden", popup, {});
    hidden.color.a = 0;

    {
        ScreenGuard half(540, 960);
        const std::vector<UiDrawItem> items = CollectUiDrawList(world);
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(items[0].color, glm::vec4(0, 0, 0, 0.5f));
        EXPECT_EQ(items[1].sprite, "Bar");
        EXPECT_FLOAT_EQ(items[1].fill, 0.25f);
        EXPECT_NEAR(items[1].rotationDegrees, 22.5f, 1e-4f);
        // The min and max describe the box before rotation: 200 x 40 at half scale is 100 x 20
        // around (270, 480). The turn is carried separately in rotationDegrees.
        EXPECT_NEAR(glm::length(items[1].min - glm::vec2(220, 470)), 0.0f, 1e-3f);
        EXPECT_NEAR(glm::length(items[1].max - glm::vec2(320, 490)), 0.0f, 1e-3f);
        EXPECT_NEAR(glm::length(items[1].pivot - glm::vec2(270, 480)), 0.0f, 1e-3f);
        // Turned counterclockwise, the right end rises on screen.
        const auto corners = items[1].Corners();
        // Corner 1 is the top right, (50, 10) from the pivot with y upwards. Turned by 22.5
        // degrees it becomes about (42.367, 28.373), hence 270 + 42.367 and 480 - 28.373.
        EXPECT_NEAR(glm::length(corners[1] - glm::vec2(312.367f, 451.627f)), 0.0f, 1e-2f);
        // Corners 0 and 2 are opposite each other, so with a central pivot their sum is twice the
        // pivot at any angle.
        EXPECT_NEAR(glm::length(corners[0] + corners[2] - 2.0f * items[1].pivot), 0.0f, 1e-3f);
        EXPECT_EQ(items[2].kind, UiDrawItem::Kind::Text);
        EXPECT_TRUE(items[2].rich);
        EXPECT_FLOAT_EQ(items[2].fontSize, 20.0f);
    }

    popup.SetActive(false);
    EXPECT_EQ(CollectUiDrawList(world).size(), 1u);
}

// Lists the object names in the order LayoutUi yields them, which lets the hierarchy tests compare
// both membership and order in one check.
std::vector<std::string> DrawnNames(World& world) {
    std::vector<std::string> names;
    for (const DrawnGraphic& drawn : LayoutUi(world)) names.push_back(drawn.graphic->GetGameObject().Name());
    return names;
}

TEST(UiLayoutCanvases, FollowTheLiveHierarchy) {
    World world;
    GameObject& a = MakeCanvas(world, "A");
    MakeImage(world, "a", a, {});
    GameObject& b = MakeCanvas(world, "B");
    MakeImage(world, "b", b, {});
    // A canvas made under an inactive holder joins when the holder wakes.
    GameObject& holder = world.CreateObject("Holder");
    holder.SetActive(false);
    GameObject& c = world.CreateObject("C", &holder.GetTransform());
    c.AddComponent<Canvas>();
    MakeImage(world, "c", c, {});
    EXPECT_EQ(DrawnNames(world), (std::vector<std::string>{"a", "b"}));
    holder.SetActive(true);
    EXPECT_EQ(DrawnNames(world), (std::vector<std::string>{"a", "b", "c"}));

    // Equal sort orders draw in the scene order of now, not of creation.
    holder.GetTransform().SetAsFirstSibling();
    EXPECT_EQ(DrawnNames(world), (std::vector<std::string>{"c", "a", "b"}));

    // A disabled canvas hides the canvases under it; once its component is
    // gone the inner one is a root of its own.
    GameObject& inner = world.CreateObject("Inner", &b.GetTransform());
    inner.AddComponent<Canvas>().overrideSorting = true;
    MakeImage(world, "inner", inner, {});
    Canvas& outer = *b.GetComponent<Canvas>();
    outer.SetEnabled(false);
    EXPECT_EQ(DrawnNames(world), (std::vector<std::string>{"c", "a"}));
    world.Destroy(outer);
    world.Step(kFrame);
    // The image "b" stays out because no canvas is left above it, while "inner" returns under its
    // own canvas.
    EXPECT_EQ(DrawnNames(world), (std::vector<std::string>{"c", "a", "inner"}));

    world.Destroy(a);
    world.Step(kFrame);
    EXPECT_EQ(DrawnNames(world), (std::vector<std::string>{"c", "inner"}));
}

// Adjacent tags produce no empty runs, so the text gives exactly five. Closing a tag restores the
// style before it, and a tag that is unknown or has a bad value stays in the text as written.
TEST(UiRichText, StylesRunsAndKeepsUnknownTags) {
    const auto runs = ParseRichText("a<color=#00FF0080>b<size=50%>c</size></color><b>d</b><wave>e<size=x>",
                                    glm::vec4(1), 40);
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].text, "a");
    EXPECT_EQ(runs[1].text, "b");
    EXPECT_NEAR(runs[1].color.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(runs[2].text, "c");
    // The percentage applies to the base size passed in: 50% of 40. The colour opened outside the
    // size tag still holds for this run.
    EXPECT_FLOAT_EQ(runs[2].fontSize, 20.0f);
    EXPECT_EQ(runs[2].color, runs[1].color);
    EXPECT_EQ(runs[3].text, "d");
    EXPECT_TRUE(runs[3].bold);
    EXPECT_EQ(runs[3].color, glm::vec4(1));
    EXPECT_EQ(runs[4].text, "<wave>e<size=x>");
    EXPECT_EQ(StripRichText("<color=red>Lv</color> 3"), "Lv 3");
}

}  // namespace
}  // namespace engine
