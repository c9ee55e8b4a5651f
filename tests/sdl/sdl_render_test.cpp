#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <stb_image.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cmath>

#include <filesystem>
#include <array>
#include <memory>
#include <optional>
#include <set>
#include <string_view>

#include <glm/gtc/constants.hpp>

#include "app/demo_scene.h"
#include "engine/core/log.h"
#include "engine/camera/camera.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_list.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/scene/world.h"
#include "sdl_fixture.h"

namespace platform {
namespace {

// Sum of the three channel differences, from 0 for equal colours to 765 for black against white.
// Pure red against {240, 10, 5} gives 15 + 10 + 5 = 30. The tolerances in these tests are on this
// scale.
int Distance(const glm::ivec3& a, const glm::ivec3& b) {
    const glm::ivec3 d = glm::abs(a - b);
    return d.x + d.y + d.z;
}

// Drops alpha and rounds to the nearest byte, so a channel of 0.15 becomes 38 (from 38.25).
glm::ivec3 Rgb(const glm::vec4& color) { return glm::ivec3(glm::round(glm::vec3(color) * 255.0f)); }

// Motion and button events keep their coordinates in different union members, so the type picks
// which to fill. Fractions of a pixel are cut off.
void PushMouse(Uint32 type, glm::vec2 at) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = static_cast<Sint32>(at.x);
        event.motion.y = static_cast<Sint32>(at.y);
    } else {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = static_cast<Sint32>(at.x);
        event.button.y = static_cast<Sint32>(at.y);
    }
    SDL_PushEvent(&event);
}

TEST_F(SdlWindowTest, DemoSceneShowsMeshesTextAndAButtonThatAnswersAClick) {
    engine::World world("Demo");
    app::BuildDemoScene(world);
    for (int frame = 0; frame < 3; ++frame) RunFrame(world);
    Frame frame = Read();
    ASSERT_EQ(glm::ivec2(frame.width, frame.height), _platform->WindowSize());

    // Far from blank: most of the frame is covered, in many colours.
    const glm::ivec3 sky = frame.At(frame.width / 2, 2);
    std::set<int> colours;
    int covered = 0;
    // A fourth of the columns and rows is enough: at 540 x 960 that is 135 * 240 = 32400 samples,
    // of which more than 10800 must differ from the sky.
    for (int y = 0; y < frame.height; y += 4) {
        for (int x = 0; x < frame.width; x += 4) {
            const glm::ivec3 c = frame.At(x, y);
            // Keeps the top four bits of each channel, so slight shading steps do not count as new
            // colours. {200, 100, 50} becomes 12, 6, 3, packed as 0xC63.
            colours.insert((c.r / 16) << 8 | (c.g / 16) << 4 | (c.b / 16));
            if (Distance(c, sky) > 30) ++covered;
        }
    }
    EXPECT_GT(colours.size(), 40u);
    EXPECT_GT(covered, (frame.width / 4) * (frame.height / 4) / 3);

    // The button's colour fills its rectangle away from the label.
    engine::GameObject* buttonObject = world.Find(app::kDemoButtonName);
    ASSERT_NE(buttonObject, nullptr);
    const auto* rect = buttonObject->GetComponent<engine::RectTransform>();
    const glm::vec2 centre = rect->ScreenPosition();
    // The rectangle's size is in canvas units for a 1080 wide screen; at 540 px the factor is 0.5.
    // ScreenPosition() is used as pixels without scaling.
    const glm::vec2 size = rect->Size() * (static_cast<float>(engine::Screen::Width()) / 1080.0f);
    // The edge lies 0.5 of the width from the centre, so 0.38 is inside the button by 12% of its
    // width, to the left of the label.
    const glm::ivec2 beside(glm::vec2(centre.x - size.x * 0.38f, centre.y));
    EXPECT_LT(Distance(frame.At(beside.x, beside.y), Rgb(app::kDemoButtonColor)), 12);
    // The edge is half a height from the centre, so a whole height above it is outside the button.
    EXPECT_GT(Distance(frame.At(beside.x, static_cast<int>(centre.y - size.y)), Rgb(app::kDemoButtonColor)), 60);

    // A click through the window's mouse events turns it and relabels it.
    PushMouse(SDL_MOUSEMOTION, centre);
    // Press and release go into separate frames, so that the button is seen held before it is let
    // go.
    PushMouse(SDL_MOUSEBUTTONDOWN, centre);
    RunFrame(world);
    PushMouse(SDL_MOUSEBUTTONUP, centre);
    RunFrame(world);
    RunFrame(world);
    frame = Read();
    EXPECT_LT(Distance(frame.At(beside.x, beside.y), Rgb(app::kDemoButtonClickedColor)), 12);
    const auto* label = buttonObject->GetComponentInChildren<engine::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "Tapped x1");

    const std::filesystem::path png = std::filesystem::path(MERGELANE_BINARY_DIR) / "sdl_demo_frame.png";
    // A picture left by an earlier run must not pass for the one saved now.
    std::filesystem::remove(png);
    ASSERT_TRUE(_platform->SaveScreenshot(png));
    int width = 0, height = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds, to match the layout of
    // frame.rgba.
    stbi_uc* pixels = stbi_load(png.string().c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, frame.width);
    EXPECT_EQ(height, frame.height);
    // PNG loses nothing, so the bytes must be equal, without a tolerance.
    EXPECT_TRUE(std::equal(frame.rgba.begin(), frame.rgba.end(), pixels));
    stbi_image_free(pixels);
}

TEST_F(SdlWindowTest, WorldTextIsDrawnInItsColourWhereItStands) {
    engine::World world;
    world.CreateObject("Camera").AddComponent<engine::Camera>();
    engine::GameObject& label = world.CreateObject("Label");
    // The camera keeps its default transform; the label stands 4 units along z, in its view.
    label.GetTransform().SetPosition({0, 0, 4});
    label.AddComponent<engine::TextMesh>("HHHH", 1.5f, glm::vec4(1, 0, 0, 1));
    _platform->PumpEvents(world);
    _platform->Present(world);
    const Frame frame = Read();
    int red = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            if (Distance(frame.At(x, y), {255, 0, 0}) < 40) ++red;
        }
    }
    EXPECT_GT(red, 500);
}

TEST_F(SdlWindowTest, ScreenshotToAnUnwritablePathFailsWithALogLine) {
    engine::World world;
    _platform->Present(world);
    EXPECT_FALSE(_platform->SaveScreenshot("/nonexistent-folder/shot.png"));
    EXPECT_TRUE(engine::Log::Contains("/nonexistent-folder/shot.png could not be written"));
}

// A disk that fills up part way through is a failed write, not a short PNG
// reported as written.
TEST_F(SdlWindowTest, AScreenshotCutShortByAFullDiskFails) {
    engine::World world;
    _platform->Present(world);
    const auto shot = std::filesystem::temp_directory_path() / ("mergelane-full-" + std::to_string(::getpid()) + ".png");
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // Lowers the soft limit to 100 bytes, less than the PNG needs, and keeps the hard limit: an
    // unprivileged process could not raise that again when the old limits are put back.
    const rlimit tiny{100, before.rlim_max};
    // Going over the file size limit raises SIGXFSZ, which ends the process by default. Ignored,
    // it lets the write fail with an error instead. It is set before the limit drops and put back
    // after the limit is restored.
    void (*const disposition)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    // The result is kept and checked further down, since a failure message written to a log file
    // would itself run into the tiny limit.
    const bool saved = _platform->SaveScreenshot(shot);
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, disposition);
    std::filesystem::remove(shot);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(engine::Log::Contains(shot.string() + " could not be written"));
}

TEST_F(SdlWindowTest, ResizingTheWindowResizesTheScreenAndTheFrame) {
    engine::World world;
    EXPECT_EQ(glm::ivec2(engine::Screen::Width(), engine::Screen::Height()), glm::ivec2(540, 960));
    // The new size is looked at after a pump, and the frame's size after the Present that follows
    // it.
    _platform->ResizeWindow({600, 800});
    _platform->PumpEvents(world);
    EXPECT_EQ(glm::ivec2(engine::Screen::Width(), engine::Screen::Height()), glm::ivec2(600, 800));
    _platform->Present(world);
    const Frame frame = Read();
    EXPECT_EQ(glm::ivec2(frame.width, frame.height), glm::ivec2(600, 800));
}

TEST_F(SdlWindowTest, FrameTimeIsMeasuredAndCappedAfterAStall) {
    engine::World world;
    _platform->PumpEvents(world);  // no frame-rate cap
    // Starts the measurement afresh; its result covers the time since some earlier point and is
    // thrown away.
    _platform->NextFrameSeconds();
    SDL_Delay(20);
    const float measured = _platform->NextFrameSeconds();
    // One millisecond below the 20 ms delay leaves room for clock rounding. The upper bound shows
    // that the value was measured and not capped.
    EXPECT_GE(measured, 0.019f);
    EXPECT_LT(measured, SdlPlatform::kMaxFrameSeconds);
    // Longer than the cap, so the next reading must be the cap itself and not 0.45 s.
    SDL_Delay(450);
    EXPECT_FLOAT_EQ(_platform->NextFrameSeconds(), SdlPlatform::kMaxFrameSeconds);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// Image fills and turns, read back at the centres of the four quarters of a
// 200 px square in the middle of the window: top left, top right, bottom
// left, bottom right.
TEST_F(SdlWindowTest, ImagesFillAndTurnOnScreen) {
    using Method = engine::Image::FillMethod;
    // `lit` lists the quarters expected to be red, in the order given above. Radial fills run
    // clockwise from their origin: three quarters from the bottom pass bottom left, top left and
    // top right, and leave bottom right dark.
    const struct {
        const char* name;
        Method method;
        int origin;
        float amount;
        float turn;
        glm::vec2 size;
        std::array<bool, 4> lit;
    } cases[] = {
        {"left half", Method::Horizontal, 0, 0.5f, 0, {200, 200}, {true, false, true, false}},
        {"right half", Method::Horizontal, 1, 0.5f, 0, {200, 200}, {false, true, false, true}},
        {"bottom half", Method::Vertical, 0, 0.5f, 0, {200, 200}, {false, false, true, true}},
        {"top half", Method::Vertical, 1, 0.5f, 0, {200, 200}, {true, true, false, false}},
        {"quarter clockwise from the top", Method::Radial360, 2, 0.25f, 0, {200, 200}, {false, true, false, false}},
        {"three quarters from the bottom", Method::Radial360, 0, 0.75f, 0, {200, 200}, {true, true, true, false}},
        // A bar across the middle, turned upright: only the column through the centre.
        {"turned bar", Method::Horizontal, 0, 1.0f, 90, {240, 20}, {false, false, false, false}},
    };
    const glm::ivec2 centre(270, 480);
    // Offsets in window pixels, y downwards, so -50 is above the centre. The points sit 50 px from
    // both the square's edges and its middle lines, well away from a fill's boundary.
    const glm::ivec2 quarters[4] = {{-50, -50}, {50, -50}, {-50, 50}, {50, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World world;
        engine::GameObject& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        engine::GameObject& object = world.CreateObject("Fill", &canvas.GetTransform());
        auto& rect = object.AddComponent<engine::RectTransform>();
        rect.sizeDelta = c.size;
        object.GetTransform().SetLocalEulerAngles({0, 0, c.turn});
        auto& image = object.AddComponent<engine::Image>();
        image.color = {1, 0, 0, 1};
        image.type = engine::Image::Type::Filled;
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillAmount = c.amount;
        RunFrame(world);
        const Frame frame = Read();
        for (int q = 0; q < 4; ++q) {
            const glm::ivec2 at = centre + quarters[q];
            // Comparing with the expected flag checks both ways: a lit quarter must be red and a
            // dark one must not be.
            EXPECT_EQ(Distance(frame.At(at.x, at.y), {255, 0, 0}) < 30, c.lit[q]) << "quarter " << q;
        }
        // Upright, the 240 x 20 bar reaches 120 px above the centre but just 10 px to its side. So
        // 100 px up must be red and 100 px left must not, which also tells a turned bar from one
        // left lying flat.
        if (c.turn != 0.0f) {
            EXPECT_LT(Distance(frame.At(centre.x, centre.y - 100), {255, 0, 0}), 30);
            EXPECT_GT(Distance(frame.At(centre.x - 100, centre.y), {255, 0, 0}), 30);
        }
    }
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A red cube under the default light, which comes from above: its top is
// brighter than its side facing the camera, and both are red.
TEST_F(SdlWindowTest, MeshesAreTintedAndLitFromAbove) {
    engine::World world;
    engine::GameObject& eye = world.CreateObject("Camera");
    eye.GetTransform().SetPosition({0, 3, -5});
    // From 3 up and 5 back, a 30 degree downward look passes the origin about 0.1 above it (3 - 5
    // * tan 30), so the top and the near side are both in view.
    eye.GetTransform().SetEulerAngles({30, 0, 0});
    auto& camera = eye.AddComponent<engine::Camera>();
    engine::GameObject& cube = world.CreateObject("Cube");
    cube.GetTransform().SetLocalScale(glm::vec3(2.0f));
    auto& renderer = cube.AddComponent<engine::MeshRenderer>("Cube", "White");
    renderer.MaterialInstance().color = {1, 0, 0, 1};
    RunFrame(world);
    const Frame frame = Read();
    // Reads the pixel where the camera projects a world point, so the checks follow the cube's
    // faces without fixed screen positions.
    auto at = [&](glm::vec3 world) {
        const glm::vec3 p = camera.WorldToScreenPoint(world);
        return frame.At(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    // Scaled by 2, the cube reaches from -1 to 1, which makes these two points the centres of its
    // top and of its near side.
    const glm::ivec3 top = at({0, 1, 0});
    const glm::ivec3 front = at({0, 0, -1});
    // Light may darken the tint but must not change its hue: red stays clearly present while green
    // and blue together stay near zero.
    for (const glm::ivec3& face : {top, front}) {
        EXPECT_GT(face.r, 60);
        EXPECT_LT(face.g + face.b, 10);
    }
    EXPECT_GT(top.r, front.r + 25);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// Counts the pixels whose Distance is above the tolerance, so 0 demands exact equality. Both
// frames must have the same size, which the callers assert first, because the loops take their
// bounds from `a` alone.
int PixelsApart(const SdlWindowTest::Frame& a, const SdlWindowTest::Frame& b, int tolerance) {
    int apart = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) apart += Distance(a.At(x, y), b.At(x, y)) > tolerance ? 1 : 0;
    }
    return apart;
}

// The demo scene with a mirrored crate and a camera turned right round:
// skipping the faces turned away must leave the picture as it was.
TEST_F(SdlWindowTest, CullingKeepsEveryVisibleFace) {
    for (const bool fromBehind : {false, true}) {
        SCOPED_TRACE(fromBehind ? "camera behind the scene" : "camera in front");
        engine::World world("Demo");
        app::BuildDemoScene(world);
        engine::GameObject& mirrored = world.CreateObject("Mirrored");
        mirrored.GetTransform().SetPosition({1.6f, 0.6f, 0.5f});
        // A negative scale on one axis reverses the winding of the triangles. Culling that took no
        // account of it would drop the faces turned to the camera and keep the hidden ones.
        mirrored.GetTransform().SetLocalScale({-1.0f, 1.0f, 1.0f});
        mirrored.GetTransform().SetEulerAngles({0, 30, 0});
        mirrored.AddComponent<engine::MeshRenderer>("DemoCrate", "White");
        if (fromBehind) {
            // Moved to the far side and turned by 180 degrees, the camera sees the faces that were
            // turned away in the first pass.
            engine::Transform& eye = world.Find("Main Camera")->GetTransform();
            eye.SetPosition({0.0f, 6.5f, 14.0f});
            eye.SetEulerAngles({35.0f, 180.0f, 0.0f});
        }
        for (int frame = 0; frame < 3; ++frame) RunFrame(world);
        const Frame culled = Read();
        // No RunFrame comes between the two reads: the world does not advance, so culling is the
        // one thing that differs between the pictures.
        _platform->Renderer().SetCulling(false);
        const Frame reference = Read();
        _platform->Renderer().SetCulling(true);
        ASSERT_EQ(culled.rgba.size(), reference.rgba.size());
        // Depth ties along a few edges may fall either way; a lost face is thousands.
        EXPECT_LT(PixelsApart(culled, reference, 24), culled.width * culled.height / 1000);
    }
}

// A crowd of balls from the near rows to the far ones, enough to be worth
// parting between two contexts.
void BuildCrowd(engine::World& world) {
    app::BuildDemoScene(world);
    const char* tints[] = {"White", "DemoGold", "DemoFloor"};
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 16; ++column) {
            engine::GameObject& ball = world.CreateObject("Crowd");
            ball.GetTransform().SetPosition(
                {static_cast<float>(column / 2) * 1.2f - 4.2f, 0.6f + 1.4f * (column % 2), -2.5f + 1.5f * row});
            ball.GetTransform().SetLocalScale(glm::vec3(1.2f));
            ball.AddComponent<engine::MeshRenderer>("Sphere", tints[(row + column) % 3]);
        }
    }
}

// A second context sets up the meshes above a row and this one those below,
// and the frame must be the one a single context draws, to the pixel.
TEST_F(SdlWindowTest, TwoContextsDrawAWorldAsOneDoes) {
    engine::World world("Demo");
    BuildCrowd(world);
    for (int frame = 0; frame < 3; ++frame) RunFrame(world);
    const Frame shared = Read();
    const int split = _platform->Renderer().LastSplitRow();
    _platform->Renderer().SetSplitting(false);
    const Frame alone = Read();
    EXPECT_EQ(_platform->Renderer().LastSplitRow(), 0);
    _platform->Renderer().SetSplitting(true);
    ASSERT_GT(split, 0) << "the worker drew no rows";
    EXPECT_EQ(split % 64, 0);
    ASSERT_EQ(shared.rgba.size(), alone.rgba.size());
    EXPECT_EQ(PixelsApart(shared, alone, 0), 0);
    // Balls on both sides of the split (rows of the frame run top first).
    for (const int row : {alone.height - split - 8, alone.height - split + 8}) {
        std::set<std::array<int, 3>> colours;
        for (int x = 0; x < alone.width; ++x) {
            const glm::ivec3 c = alone.At(x, row);
            colours.insert({c.r, c.g, c.b});
        }
        EXPECT_GT(colours.size(), 8u) << "row " << row;
    }
}

// A canvas filled with `back`, and a node on it turned by `turn` degrees for
// the UI under test.
engine::GameObject& TurnedOver(engine::World& world, const glm::vec4& back, float turn) {
    // The order of creation is the drawing order among siblings: the background comes first and
    // the turned node lies over it. The returned reference belongs to `world` and is valid no
    // longer than that.
    engine::GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::Image& fill = world.CreateObject("Back", &canvas.GetTransform()).AddComponent<engine::Image>();
    // The size of the test window, so the background leaves no edge uncovered.
    fill.Rect().sizeDelta = {540, 960};
    fill.color = back;
    engine::GameObject& turned = world.CreateObject("Turned", &canvas.GetTransform());
    turned.AddComponent<engine::RectTransform>();
    turned.GetTransform().SetLocalEulerAngles({0, 0, turn});
    return turned;
}

// The renderer leaves out what opaque images hide of those drawn before
// them (a card's shadow, a veil): the frame must be the one drawn whole, for
// cards of each kind, upright and turned, over a background and a veil.
TEST_F(SdlWindowTest, UiUnderOpaqueCardsLooksAsIfDrawnWhole) {
    // The see-through case guards the other direction: with an alpha of 0.6 the veil and shadow
    // show through the card, so leaving them out would change the picture.
    const struct {
        const char* name;
        const char* sprite;
        float alpha, turn;
    } cases[] = {
        {"sliced card", "UICard", 1.0f, 0.0f},
        {"turned button", "UIButton", 1.0f, 12.0f},
        {"see-through card", "UICard", 0.6f, 0.0f},
        {"rounded pill", "UIPill", 1.0f, 0.0f},
        {"plain panel", "", 1.0f, 0.0f},
        {"turned plain panel", "", 1.0f, -7.0f},
    };
    engine::EnsureRenderAssetLoaders();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World world;
        engine::GameObject& turned = TurnedOver(world, {0.3f, 0.7f, 0.9f, 1.0f}, c.turn);
        // A veil over the background, upright whatever the card does.
        engine::Image& veil = world.CreateObject("Veil", turned.GetTransform().Parent()).AddComponent<engine::Image>();
        veil.Rect().sizeDelta = {400, 300};
        veil.color = {0.0f, 0.0f, 0.0f, 0.5f};
        // The veil was created after the turned node and would be drawn over the card; this moves
        // the card's branch to the end, in front of it.
        turned.GetTransform().SetAsLastSibling();
        engine::GameObject& object = world.CreateObject("Card", &turned.GetTransform());
        object.AddComponent<engine::RectTransform>().sizeDelta = {300, 140};
        engine::Image& card = object.AddComponent<engine::Image>();
        card.sprite = c.sprite;
        if (*c.sprite != '\0') {
            card.type = engine::Image::Type::Sliced;
            card.border = glm::vec4(std::string_view(c.sprite) == "UIPill" ? 32.0f : 40.0f);
        }
        card.color = {0.9f, 0.8f, 0.3f, c.alpha};
        // The shadow is larger than the card and shifted down, so some of it shows past the lower
        // edge. An upright card 140 high ends at row 480 + 70 = 550, and the last check reads 14
        // px below that. The veil halves the background there to {0.15, 0.35, 0.45}, the colour a
        // missing shadow would leave.
        card.shadow = {.sprite = "UIShadow", .border = glm::vec4(72.0f), .grow = 32.0f, .offset = {0.0f, -12.0f},
                       .color = {0.0f, 0.0f, 0.0f, 0.85f}};
        RunFrame(world);
        const Frame occluded = Read();
        // The world is run again with occlusion off, so that the UI is drawn anew under the other
        // setting before it is read.
        _platform->Renderer().SetUiOcclusion(false);
        RunFrame(world);
        const Frame whole = Read();
        _platform->Renderer().SetUiOcclusion(true);
        ASSERT_EQ(occluded.rgba.size(), whole.rgba.size());
        EXPECT_EQ(PixelsApart(occluded, whole, 3), 0);
        // The shadow shows below the card, where the veiled background was.
        EXPECT_GT(Distance(occluded.At(270, 480 + 70 + 14), Rgb({0.15f, 0.35f, 0.45f, 1.0f})), 30);
    }
}

// An outline is drawn as one quad a glyph that reads the glyph round each
// pixel: it must look like the eight copies of the text it stands for,
// drawn one after the other, upright and turned.
TEST_F(SdlWindowTest, OutlinedTextLooksLikeEightCopiesRoundIt) {
    // Not quite opaque on purpose: where copies overlap the ink builds up, two layers covering 1 -
    // 0.1 * 0.1 = 0.99 of the ground. The single quad has to match that build-up as well as the
    // shape.
    const glm::vec4 ink{0.15f, 0.1f, 0.3f, 0.9f};
    const float outline = 3.0f;
    const glm::vec2 offset{0.0f, -2.25f};  // canvas units, y up
    for (const float turn : {0.0f, 20.0f}) {
        SCOPED_TRACE(turn);
        // Index 0 holds the outline drawn by the renderer, index 1 the eight separate copies.
        Frame frames[2];
        for (const bool copies : {false, true}) {
            engine::World world;
            engine::GameObject& turned = TurnedOver(world, {0.3f, 0.7f, 0.4f, 1.0f}, turn);
            // Labels hang under the turned node, so their offsets turn along with the text, in
            // both ways of drawing it.
            auto label = [&](glm::vec2 at, const glm::vec4& color) -> engine::Text& {
                engine::GameObject& object = world.CreateObject("Label", &turned.GetTransform());
                auto& rect = object.AddComponent<engine::RectTransform>();
                rect.sizeDelta = {420, 80};
                rect.SetAnchoredPosition(at);
                auto& text = object.AddComponent<engine::Text>();
                text.text = "Wavy OUTLINE 42";
                text.fontSize = 44;
                text.color = color;
                return text;
            };
            if (copies) {
                for (int i = 0; i < 8; ++i) {
                    // Steps of 45 degrees round a circle. For i = 2 the direction is (0, -1),
                    // which puts the copy at (0, -2.25) + 3 * (0, -1) = (0, -5.25).
                    const float angle = glm::quarter_pi<float>() * static_cast<float>(i);
                    // The outline's copies go round on screen, y downwards.
                    label(offset + outline * glm::vec2(std::cos(angle), -std::sin(angle)), ink);
                }
                // Created last, so the white text lies over its eight ink copies.
                label({0, 0}, glm::vec4(1.0f));
            } else {
                engine::Text& text = label({0, 0}, glm::vec4(1.0f));
                text.shadowColor = ink;
                text.shadowOffset = offset;
                text.outline = outline;
            }
            RunFrame(world);
            frames[copies ? 1 : 0] = Read();
        }
        ASSERT_EQ(frames[0].rgba.size(), frames[1].rgba.size());
        // Eight blends round to the byte each; one rounds once.
        EXPECT_EQ(PixelsApart(frames[0], frames[1], 9), 0);
        int inked = 0;
        // Guards against two equal pictures that both lack the outline. Even a single layer of ink
        // on this ground gives about {42, 41, 79}, a distance of 21 from the full ink {38, 26,
        // 77}, well under 60.
        for (int x = 60; x < 480; ++x) inked += Distance(frames[0].At(x, 480), Rgb(ink)) < 60 ? 1 : 0;
        EXPECT_GT(inked, 20) << "the outline shows";
    }
}

TEST(Antialiasing, OnByDefaultOnlyOnHardwareRenderersUnlessForced) {
    // The driver strings are chosen to mislead: a hardware name can contain "LLVM" too, so that
    // word alone must not mark a renderer as software.
    const struct {
        const char* renderer;
        bool software;
    } renderers[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa X11 swrast", true},
        {"Software Rasterizer", true},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
    };
    for (const auto& r : renderers) {
        SCOPED_TRACE(r.renderer);
        EXPECT_EQ(IsSoftwareRenderer(r.renderer), r.software);
        // With no explicit choice the answer follows the renderer; a given true or false wins on
        // both kinds.
        EXPECT_EQ(AntialiasingFor(std::nullopt, r.software), !r.software);
        EXPECT_TRUE(AntialiasingFor(true, r.software));
        EXPECT_FALSE(AntialiasingFor(false, r.software));
    }
}

// Pixels of a tilted bar's edges that are neither the bar nor the ground.
int EdgeBlends(const SdlWindowTest::Frame& frame, const glm::ivec3& ground) {
    // Looks at the 200 px square round the window's centre, where the bar lies. A pixel counts
    // when it is more than 40 away from both white and the ground, which a hard edge between the
    // two hardly produces.
    int blends = 0;
    for (int y = 380; y < 580; ++y) {
        for (int x = 170; x < 370; ++x) {
            const glm::ivec3 c = frame.At(x, y);
            if (Distance(c, ground) > 40 && Distance(c, {255, 255, 255}) > 40) ++blends;
        }
    }
    return blends;
}

// Where the worker's context cannot draw into the window (EGL), a big world
// drawn there is drawn by this thread from its own list, not from the one the
// last screenshot resolved: the picture a screenshot of that list shows.
TEST_F(SdlWindowTest, ABigWorldDrawnIntoTheWindowIsItsOwnList) {
    engine::World world("Demo");
    BuildCrowd(world);
    RunFrame(world);
    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    constexpr glm::ivec2 kPixels(256, 256);
    const engine::RenderList crowd = engine::CollectRenderList(world, camera->ViewMatrix(), camera->ProjectionMatrix(1.0f),
                                                               camera->cullingMask, static_cast<float>(kPixels.y));
    // Fewer balls, still enough to be worth parting.
    engine::RenderList fewer = crowd;
    fewer.opaque.erase(fewer.opaque.begin(), fewer.opaque.begin() + 48);
    ASSERT_GE(fewer.opaque.size(), 64u);
    GlRenderer& renderer = _platform->Renderer();
    auto draw = [&](const engine::RenderList& list, GlRenderer::Target target) {
        renderer.BeginFrame(kPixels, glm::vec2(kPixels), list.clearColor, target);
        renderer.DrawWorld(list);
        renderer.EndFrame();
    };
    draw(crowd, GlRenderer::Target::Capture);
    draw(fewer, GlRenderer::Target::Window);
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(kPixels.x) * kPixels.y * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kPixels.x, kPixels.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    Frame window{{}, kPixels.x, kPixels.y};
    const std::size_t row = static_cast<std::size_t>(kPixels.x) * 4;
    for (int y = kPixels.y - 1; y >= 0; --y) {
        window.rgba.insert(window.rgba.end(), bottomUp.begin() + static_cast<std::ptrdiff_t>(row * y),
                           bottomUp.begin() + static_cast<std::ptrdiff_t>(row * (y + 1)));
    }
    draw(fewer, GlRenderer::Target::Capture);
    Frame captured;
    ASSERT_TRUE(renderer.ReadFrame(captured.rgba, captured.width, captured.height));
    ASSERT_EQ(captured.rgba.size(), window.rgba.size());
    // The window's depth buffer need not be the capture's: a few ties along
    // edges may fall the other way; a world drawn from another list is thousands.
    EXPECT_LT(PixelsApart(captured, window, 24), kPixels.x * kPixels.y / 1000);
}

TEST_F(SdlWindowTest, AntialiasingIsOffOnTheSoftwareRendererAndSmoothsEdgesWhenForced) {
    // The expectations below hold for a software renderer, so the test stops here on any other.
    ASSERT_TRUE(_platform->Renderer().Software()) << _platform->Renderer().RendererName();
    EXPECT_EQ(_platform->Renderer().Samples(), 0);

    engine::World world;
    engine::GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& bar = world.CreateObject("Bar", &canvas.GetTransform());
    bar.AddComponent<engine::RectTransform>().sizeDelta = {200, 60};
    bar.GetTransform().SetLocalEulerAngles({0, 0, 20});
    bar.AddComponent<engine::Image>().color = {1, 1, 1, 1};
    RunFrame(world);
    const Frame plain = Read();
    // A corner pixel, far from the bar, gives the background colour without assuming what it is.
    const glm::ivec3 ground = plain.At(5, 5);

    std::string error;
    // A second renderer with antialiasing forced on, beside the platform's own, which stays
    // without it.
    std::unique_ptr<GlRenderer> smooth = GlRenderer::Create(true, error);
    ASSERT_NE(smooth, nullptr) << error;
    EXPECT_EQ(smooth->Samples(), GlRenderer::kAntialiasingSamples);
    // Same pixel size, screen size and UI as the plain frame, cleared to a default render list's
    // colour, so that smoothing is what sets the two apart. EndFrame has to come before the pixels
    // are read.
    smooth->BeginFrame({plain.width, plain.height}, glm::vec2(engine::Screen::Width(), engine::Screen::Height()),
                       engine::RenderList{}.clearColor, GlRenderer::Target::Capture);
    smooth->DrawUi(engine::CollectUiDrawList(world));
    smooth->EndFrame();
    Frame smoothed;
    ASSERT_TRUE(smooth->ReadFrame(smoothed.rgba, smoothed.width, smoothed.height));
    smooth.reset();

    EXPECT_LT(EdgeBlends(plain, ground), 20);
    // Along some 520 px of edge.
    EXPECT_GT(EdgeBlends(smoothed, ground), 300);
}

}  // namespace
}  // namespace platform
