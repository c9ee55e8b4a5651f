// The merge board as a player sees it: the real game scene in a 540 x 960
// window on SDL's offscreen driver, with the screenshots written under the
// build tree (screenshots/) to be looked at. Skipped where no OpenGL context
// can be had.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/camera/camera.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/render/text_mesh.h"
#include "engine/prefs/prefs.h"
#include "engine/resource/resources.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "game/board/grid_manager.h"
#include "game/board/merge_grid.h"
#include "game/core/define.h"
#include "game/core/managers.h"
#include "game/core/ui.h"
#include "game/data/pref_keys.h"
#include "game/flow/game_manager.h"
#include "game/game.h"

#ifdef MERGELANE_HAS_SDL
#include "platform/gl/font_atlas.h"
#include "scene_window.h"

namespace app::testing {
namespace {

// The pixels of a box of the screen, as a screenshot reads the frame back.
struct Pixels {
    std::vector<std::uint8_t> rgba;
    int width = 0;
    glm::ivec2 from{0}, to{0};

    glm::ivec3 At(int x, int y) const {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    template <typename Test>
    int Count(Test test) const {
        int count = 0;
        for (int y = from.y; y < to.y; ++y) {
            for (int x = from.x; x < to.x; ++x) count += test(At(x, y)) ? 1 : 0;
        }
        return count;
    }
    int Differing(const Pixels& other) const {
        int count = 0;
        for (int y = from.y; y < to.y; ++y) {
            for (int x = from.x; x < to.x; ++x) count += At(x, y) != other.At(x, y) ? 1 : 0;
        }
        return count;
    }
};

class BoardLook : public SceneWindowTest {
protected:
    void SetUp() override {
        SceneWindowTest::SetUp();
        engine::Random::Seed(3);
    }

    // The game scene on what the store holds.
    void Start() {
        world = std::make_unique<engine::World>("Game");
        game::RegisterAssets();
        game::LoadGameScene(*world);
    }

    // A save at `level` with every kind of cell content, then the merge view.
    void Open(int level, const std::string& board, const std::string& reserve = "") {
        LoadSave({.level = level, .highLevel = 16, .coin = 640, .board = board}, [&] {
            engine::Prefs::SetString(game::PrefKeys::TempItemData, reserve);
            // Seen already: their hands would move over a board meant to hold still.
            engine::Prefs::SetInt(game::PrefKeys::HintsDone, 7);
        });
        Run(2);
        if (level > 0) game::Managers::Game()->GameScene()->CloseLobbyUI();
        Run(40);
        // Two more set-ups, as two lost runs bring: the third offers a rewarded cell.
        game::Managers::Game()->StartStageSetting();
        game::Managers::Game()->StartStageSetting();
        Run(40);
    }

    static glm::vec2 Screen(const glm::vec3& at) {
        const glm::vec3 point = engine::Camera::Main()->WorldToScreenPoint(at);
        return {point.x, point.y};
    }

    // The frame's pixels between two screen points.
    Pixels Read(glm::vec2 low, glm::vec2 high) {
        Pixels pixels;
        int height = 0;
        EXPECT_TRUE(_platform->ReadFrame(pixels.rgba, pixels.width, height));
        EXPECT_EQ(glm::ivec2(pixels.width, height), kWindow);
        pixels.rgba.resize(static_cast<std::size_t>(pixels.width) * height * 4);
        pixels.from = glm::clamp(glm::ivec2(low), glm::ivec2(0), glm::ivec2(pixels.width, height));
        pixels.to = glm::clamp(glm::ivec2(high) + 1, glm::ivec2(0), glm::ivec2(pixels.width, height));
        return pixels;
    }

    // Holds a unit picked up over cell `from`, half way towards cell `to`.
    void HoldDrag(int from, int to) {
        auto& input = world->System<engine::Input>();
        const glm::vec2 a = Screen(game::GridManager::CellPosition(from));
        const glm::vec2 b = Screen(game::GridManager::CellPosition(to));
        input.Enqueue({.action = engine::PointerEvent::Action::Down, .position = a});
        Run(2);
        input.Enqueue({.action = engine::PointerEvent::Action::Move, .position = (a + b) * 0.5f});
        Run(2);
    }

    static engine::ScreenRect Bounds(const char* name) {
        auto* rect = game::Util::FindChild<engine::RectTransform>(
            &game::Managers::UI().SceneUI()->GetGameObject(), name, true);
        return rect != nullptr ? rect->ScreenBounds() : engine::ScreenRect{};
    }

    static float WidgetTop(const char* name) {
        auto* rect = game::Util::FindChild<engine::RectTransform>(
            &game::Managers::UI().SceneUI()->GetGameObject(), name, true);
        return rect != nullptr ? rect->ScreenBounds().y : 0.0f;
    }
    static float WidgetBottom(const char* name) {
        auto* rect = game::Util::FindChild<engine::RectTransform>(
            &game::Managers::UI().SceneUI()->GetGameObject(), name, true);
        return rect != nullptr ? rect->ScreenBounds().y + rect->ScreenBounds().h : 0.0f;
    }
};

// Two frames in a row of a merge view that holds still draw its board
// alike: the cell plates lie just over the lane's floor, where a view off by
// a rounding step, or depth deciding by a hair, would leave out a share of
// them every other frame.
TEST_F(BoardLook, AStillBoardDrawsTheSameFrameAfterFrame) {
    const struct {
        const char* view;
        int level;  // none: a first start, the tutorial's first screen
        const char* board;
    } cases[] = {
        {"the tutorial's first screen", -1, ""},
        {"three rows", 8, "0,3,-1,5,-3,-3,8,-3,-2,2,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3"},
        {"five rows", 40, "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,-1,-2,-3,3,-3,9,-3,-3,3"},
    };
    // The plates' light and dark tiles.
    const auto plate = [](glm::ivec3 c) {
        for (const glm::ivec3 tile : {glm::ivec3(236, 226, 196), glm::ivec3(214, 200, 160)}) {
            const glm::ivec3 off = glm::abs(c - tile);
            if (off.r + off.g + off.b <= 12) return true;
        }
        return false;
    };
    for (const auto& c : cases) {
        if (c.level < 0) {
            engine::Prefs::DeleteAll();
            Start();
            Run(60);
        } else {
            Open(c.level, c.board);
        }
        const float far = static_cast<float>(game::Managers::Game()->GetGridSize()) - 2.5f;
        glm::vec2 low(1e9f), high(-1e9f);
        for (const glm::vec3 corner : {glm::vec3(-2.5f, 0, -2.5f), glm::vec3(2.5f, 0, -2.5f), glm::vec3(-2.5f, 0, far),
                                       glm::vec3(2.5f, 0, far)}) {
            low = glm::min(low, Screen(corner));
            high = glm::max(high, Screen(corner));
        }
        const Pixels first = Read(low, high);
        Run(1);
        const Pixels second = Read(low, high);
        const int differing = first.Differing(second);
        const int plates = first.Count(plate);
        EXPECT_EQ(differing, 0) << c.view << ": plate pixels " << plates << " then " << second.Count(plate);
        // A good share of each row's five tiles shows, round the units and
        // level labels that stand on them.
        const glm::ivec2 box = first.to - first.from;
        EXPECT_GT(plates, box.x * box.y / 5) << c.view;
    }
}

// Before the board has been laid out once its plate has no sprite, and it
// shows nothing (not a white square on the lane).
TEST_F(BoardLook, TheLobbyOfAFreshStartShowsNoPlateYet) {
    engine::Prefs::DeleteAll();
    engine::Prefs::SetInt(game::PrefKeys::Level, 3);
    engine::Prefs::SetInt(game::PrefKeys::TutorialDone, 2);
    Start();
    Run(40);
    ASSERT_TRUE(game::Managers::Game()->IsLobby());
    Shot("lobby_fresh_start.png");
    const glm::vec2 origin = Screen({0.0f, 0.0f, 0.0f});
    const Pixels around = Read(origin - 24.0f, origin + 24.0f);
    EXPECT_EQ(around.Count([](glm::ivec3 c) { return glm::all(glm::greaterThanEqual(c, glm::ivec3(245))); }), 0);
}

TEST_F(BoardLook, AFiveRowBoardWithItsBinFitsBetweenTheCoinsAndTheSpawnButton) {
    // Levels 1 to 16 as shown, both boxes, free cells for the rewarded one.
    Open(40, "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,-1,-2,-3,3,-3,9,-3,-3,3");
    HoldDrag(19, 24);
    Shot("merge_5_rows.png");

    const float top = WidgetBottom("CoinText");
    const float bottom = WidgetTop("SpawnBtn");
    for (int i = 0; i < 25; ++i) {
        for (const glm::vec3 corner : {glm::vec3(-0.5f, 0, -0.5f), glm::vec3(0.5f, 0, -0.5f),
                                       glm::vec3(-0.5f, 0, 0.5f), glm::vec3(0.5f, 0, 0.5f)}) {
            const glm::vec2 at = Screen(game::GridManager::CellPosition(i) + corner);
            EXPECT_GT(at.x, 0.0f) << i;
            EXPECT_LT(at.x, static_cast<float>(kWindow.x)) << i;
            EXPECT_GT(at.y, top) << i;
            EXPECT_LT(at.y, bottom) << i;
        }
    }
    // The bin, one row beyond the board, with a unit standing on it.
    const glm::vec2 bin = Screen({2.0f, 1.2f, 3.5f});
    EXPECT_GT(bin.y, top);
    EXPECT_LT(bin.x, static_cast<float>(kWindow.x));
    EXPECT_NE(world->Find("WasteBasket"), nullptr);
    EXPECT_NE(world->Find("RewardedBox"), nullptr);
}

bool Overlap(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST_F(BoardLook, LevelLabelsAreReadableAndNothingCoversThem) {
    Open(40, "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,-1,-2,-3,3,-3,9,-3,-3,3", "12");
    // The widest a label gets: four digits.
    const_cast<engine::TextMesh*>(game::Managers::Grid()->Cell(0)->LevelText())->text = "9999";
    Run(2);
    Shot("merge_level_labels.png");
    std::string error;
    const auto font = platform::FontAtlas::Load(platform::DefaultFontPath(), error);
    ASSERT_NE(font, nullptr) << error;
    const engine::ScreenRect hud[] = {Bounds("SpawnGauge"), Bounds("SpawnBtn"), Bounds("TempItemBtn")};
    int labels = 0;
    for (int i = 0; i < 25; ++i) {
        const engine::TextMesh* text = game::Managers::Grid()->Cell(i)->LevelText();
        if (text == nullptr || !text->GetGameObject().ActiveInHierarchy()) continue;
        ++labels;
        // Units stand in front of the labels of the rows behind them.
        EXPECT_TRUE(text->onTop) << i;
        EXPECT_GT(text->outline, 0.0f) << i;
        const platform::TextLayout layout = font->LayoutToFit({{text->text, text->fontSize}},
                                                              platform::HorizontalAlign::Center,
                                                              {text->maxWidth, 0.0f}, text->minFontSize);
        glm::vec2 low(1e9f), high(-1e9f);
        for (const glm::vec2 corner : {glm::vec2(-0.5f, -0.5f), glm::vec2(0.5f, -0.5f), glm::vec2(-0.5f, 0.5f),
                                       glm::vec2(0.5f, 0.5f)}) {
            const glm::vec3 at = text->GetTransform().LocalToWorld() * glm::vec4(corner * layout.size, 0.0f, 1.0f);
            low = glm::min(low, Screen(at));
            high = glm::max(high, Screen(at));
        }
        const engine::ScreenRect drawn{low.x, low.y, high.x - low.x, high.y - low.y};
        EXPECT_GE(drawn.h, 10.0f) << "the label of cell " << i << " is " << drawn.h << " px high";
        for (const engine::ScreenRect& widget : hud) EXPECT_FALSE(Overlap(drawn, widget)) << "cell " << i;
    }
    EXPECT_EQ(labels, 19);
    // The reserve's unit preview is drawn over the widgets: its level keeps clear of it.
    ASSERT_TRUE(game::Util::FindChild(&game::Managers::UI().SceneUI()->GetGameObject(), "TempItemLevelText", true)
                    ->ActiveInHierarchy());
    EXPECT_FALSE(Overlap(Bounds("TempItemLevelText"), Bounds("TempUnitSpot")));
}

TEST_F(BoardLook, ATwoRowBoardAtStageLevelFive) {
    Open(5, "0,2,-1,5,8,-2,11,-3,-3,14,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3");
    Shot("merge_2_rows.png");
    EXPECT_NE(world->Find("RewardedBox"), nullptr);
    // No sell bin below stage level 8.
    HoldDrag(0, 7);
    EXPECT_EQ(world->Find("WasteBasket"), nullptr);
}

}  // namespace
}  // namespace app::testing
#endif
