/*
 * Runs tweens on UI widgets frame by frame and checks the values halfway, at the end and after the
 * widget is destroyed. Several tweens run on one image together, so the tests also show that each
 * leaves the properties of the others alone.
 */
#include <gtest/gtest.h>

#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "tests/engine/ui_test_support.h"

namespace engine {
namespace {

using namespace engine::testing;

// Steps in sixtieths of a second, so 30 frames are half a second.
void Frames(World& world, int count) {
    for (int i = 0; i < count; ++i) world.Step(kFrame);
}

TEST(UiTweens, WidgetPropertiesRunToTheirEnds) {
    World world;
    GameObject& canvas = MakeCanvas(world, "Canvas");
    Image& image = MakeImage(world, "Arrow", canvas, {.anchoredPosition = {0, -100}, .sizeDelta = {50, 50}});
    image.color = {1, 0, 0, 1};
    image.type = Image::Type::Filled;
    RectTransform& rect = image.Rect();

    UiTweens::Fade(image, 0.0f, 1.0f).SetEase(Ease::Linear);
    UiTweens::AnchorPosX(rect, -220.0f, 1.0f).SetEase(Ease::Linear);
    UiTweens::SizeDelta(rect, {150, 50}, 1.0f).SetEase(Ease::Linear);
    UiTweens::FillAmount(image, 0.0f, 1.0f).SetEase(Ease::Linear);
    Frames(world, 30);
    EXPECT_NEAR(image.color.a, 0.5f, 1e-3f);
    EXPECT_EQ(glm::vec3(image.color), glm::vec3(1, 0, 0));  // a fade keeps the colour
    // Half of the way from 0 to -220. The y of -100 is not part of this tween and must stay.
    EXPECT_NEAR(rect.AnchoredPosition().x, -110.0f, 0.1f);
    EXPECT_NEAR(rect.AnchoredPosition().y, -100.0f, 1e-3f);
    EXPECT_NEAR(rect.sizeDelta.x, 100.0f, 0.1f);
    EXPECT_NEAR(image.fillAmount, 0.5f, 1e-3f);

    Frames(world, 30);
    EXPECT_NEAR(rect.ScreenPosition().x, 540.0f - 220.0f, 1e-3f);
    // Anchored y goes up and screen y down, so -100 puts the widget 100 below the middle.
    EXPECT_NEAR(rect.ScreenPosition().y, 960.0f + 100.0f, 1e-3f);

    // A world-space move (as a coin flies to an icon) lands in the layout too.
    UiTweens::Color(image, {0, 0, 1, 1}, 0.5f);
    Tweens::MoveY(image.GetTransform(), ScreenToUiWorld({0, 200}).y, 0.5f);
    // The tweens last 30 frames; one more covers rounding in the summed frame times.
    Frames(world, 31);
    EXPECT_EQ(image.color, glm::vec4(0, 0, 1, 1));
    EXPECT_NEAR(rect.ScreenPosition().y, 200.0f, 1e-2f);
    // Screen y 200 is 960 - 200 = 760 above the middle.
    EXPECT_NEAR(rect.AnchoredPosition().y, 760.0f, 1e-2f);
}

TEST(UiTweens, DieQuietlyWithTheirWidget) {
    World world;
    GameObject& canvas = MakeCanvas(world, "Canvas");
    Image& image = MakeImage(world, "Popup", canvas, {});
    Tween fade = UiTweens::Fade(image, 0.0f, 1.0f);
    Tween move = UiTweens::AnchorPos(image.Rect(), {10, 10}, 1.0f);
    // Four frames pass in all, far short of the one second both tweens last, so if they are
    // inactive at the end it is because their widget was destroyed.
    Frames(world, 2);
    world.Destroy(image.GetGameObject());
    Frames(world, 2);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(move.IsActive());
}

}  // namespace
}  // namespace engine
