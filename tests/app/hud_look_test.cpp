// Every number the screens show, at the largest values a save can hold, drawn
// in the real game scene in a 540 x 960 window: each fits its box, laid out
// with the window's own font as the renderer lays it out. Screenshots go under
// the build tree (screenshots/). Skipped where no OpenGL context can be had.
#include <gtest/gtest.h>

#include <cctype>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/prefs/prefs.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/ui_draw_list.h"
#include "game/core/define.h"
#include "game/core/managers.h"
#include "game/core/ui.h"
#include "game/data/pref_keys.h"
#include "game/flow/game_manager.h"
#include "game/game.h"
#include "game/run/camp_manager.h"
#include "game/run/wood_manager.h"
#include "game/ui/ui_game_scene.h"

#ifdef MERGELANE_HAS_SDL
#include "platform/gl/font_atlas.h"
#include "scene_window.h"

namespace app::testing {
namespace {

using platform::FontAtlas;
using platform::HorizontalAlign;
using platform::TextLayout;
using platform::TextRun;

bool ShowsNumber(const std::string& text) {
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c))) return true;
    }
    return false;
}

HorizontalAlign Across(int alignment) { return static_cast<HorizontalAlign>(alignment % 3); }

class HudLook : public SceneWindowTest {
protected:
    void SetUp() override {
        SceneWindowTest::SetUp();
        if (IsSkipped()) return;
        std::string error;
        _font = FontAtlas::Load(platform::DefaultFontPath(), error);
        ASSERT_NE(_font, nullptr) << error;
    }

    // A save at the top of every range.
    void OpenAtTheLargestValues() {
        engine::Prefs::DeleteAll();
        engine::Prefs::SetInt(game::PrefKeys::Coin, std::numeric_limits<int>::max());
        engine::Prefs::SetInt(game::PrefKeys::Level, game::Define::MaxStageLevel);
        // A save holds unit levels to the top of an int, but play cannot pass
        // four digits (each level doubles the units merged into it).
        constexpr int kHighestShownUnitLevel = 9998;
        engine::Prefs::SetInt(game::PrefKeys::HighLevel, kHighestShownUnitLevel + 1);
        engine::Prefs::SetInt(game::PrefKeys::SpawnLevel, kHighestShownUnitLevel);
        engine::Prefs::SetInt(game::PrefKeys::SpawnCount, 465);
        engine::Prefs::SetInt(game::PrefKeys::TutorialDone, 2);
        engine::Prefs::SetInt(game::PrefKeys::WoodCount, game::PrefKeys::MaxCount);
        engine::Prefs::SetInt(game::PrefKeys::CampLevel, 8);
        engine::Prefs::SetInt(game::PrefKeys::WoodFillCount, 8500);
        engine::Prefs::SetString(game::PrefKeys::TempItemData, "49 NBox");
        world = std::make_unique<engine::World>("Game");
        game::RegisterAssets();
        game::LoadGameScene(*world);
        Run(60);
    }

    static game::UI_GameScene& Screen() {
        return *dynamic_cast<game::UI_GameScene*>(game::Managers::Game()->GameScene());
    }
    static engine::Text* Text(std::string_view name) {
        return game::Util::FindChild<engine::Text>(&Screen().GetGameObject(), name, true);
    }

    // Every number drawn now fits its box, outline included.
    void ExpectNumbersFit(const std::string& scene) {
        int numbers = 0;
        for (const engine::UiDrawItem& item : engine::CollectUiDrawList(*world)) {
            if (item.kind != engine::UiDrawItem::Kind::Text || !ShowsNumber(item.text)) continue;
            ++numbers;
            std::vector<TextRun> runs;
            if (item.rich) {
                for (const engine::RichTextRun& run : engine::ParseRichText(item.text, item.color, item.fontSize)) {
                    runs.push_back({run.text, run.fontSize, run.color});
                }
            } else {
                runs.push_back({item.text, item.fontSize, item.color});
            }
            const glm::vec2 box = item.max - item.min - 2.0f * item.outline;
            const TextLayout layout = item.minFontSize > 0.0f
                                          ? _font->LayoutToFit(runs, Across(item.alignment), box, item.minFontSize)
                                          : _font->Layout(runs, Across(item.alignment));
            EXPECT_LE(layout.size.x, box.x + 0.5f) << scene << ": \"" << item.text << "\" is too wide";
            EXPECT_LE(layout.size.y, box.y + 0.5f) << scene << ": \"" << item.text << "\" is too tall";
        }
        EXPECT_GT(numbers, 0) << scene;
    }

    // A text in the world with a width to keep to: it keeps to it, and that
    // width stays clear of the icon beside it (its right edge, local x).
    void ExpectWorldNumberFits(const engine::TextMesh& text, float iconRight) {
        ASSERT_GT(text.maxWidth, 0.0f) << "\"" << text.text << "\" has no width to keep to";
        const TextLayout layout =
            _font->LayoutToFit({TextRun{text.text, text.fontSize}}, Across(static_cast<int>(text.alignment)),
                               {text.maxWidth, 0.0f}, text.minFontSize);
        EXPECT_LE(layout.size.x, text.maxWidth + 1e-3f) << "\"" << text.text << "\"";
        const float left = text.GetTransform().LocalPosition().x - text.maxWidth * 0.5f;
        EXPECT_GE(left, iconRight) << "\"" << text.text << "\" runs into its icon";
    }

    static float IconRight(const engine::TextMesh& text) {
        engine::Transform* parent = text.GetTransform().Parent();
        engine::Transform* icon = nullptr;
        for (std::size_t i = 0; parent != nullptr && i < parent->ChildCount(); ++i) {
            if (parent->GetChild(i)->GetGameObject().Name() == "Icon") icon = parent->GetChild(i);
        }
        if (icon == nullptr) return -1e9f;
        const auto* mesh = icon->GetGameObject().GetComponent<engine::MeshRenderer>();
        const float half = mesh != nullptr && mesh->GetMesh() ? mesh->GetMesh()->BoundsMax().x : 0.0f;
        return icon->LocalPosition().x + half * icon->LocalScale().x;
    }

    std::unique_ptr<FontAtlas> _font;
};

TEST_F(HudLook, EveryNumberFitsItsBoxAtTheLargestValues) {
    OpenAtTheLargestValues();
    ASSERT_EQ(Text("CoinText")->text, "2147483647");
    ASSERT_EQ(Text("RightStageText")->text, "1000002");
    Shot("numbers_lobby.png");
    ExpectNumbersFit("lobby");
    ASSERT_EQ(game::Managers::Wood()->Button()->CountText()->text, "1000000000");
    ExpectWorldNumberFits(*game::Managers::Wood()->Button()->CountText(),
                          IconRight(*game::Managers::Wood()->Button()->CountText()));
    ASSERT_EQ(game::Managers::Camp()->CountText()->text, "8500");
    ExpectWorldNumberFits(*game::Managers::Camp()->CountText(), IconRight(*game::Managers::Camp()->CountText()));

    Screen().CloseLobbyUI();
    Run(120);
    ASSERT_TRUE(Screen().GetGameObject().ActiveInHierarchy());
    // Four-digit reserve counts and unit levels.
    Text("TempItemCountText")->text = "9999";
    Text("TempItemLevelText")->text = "Lv9999";
    Run(2);
    Shot("numbers_merge.png");
    ExpectNumbersFit("merge");

    Screen().ShowSpawnLevelUp();
    Run(40);
    ExpectNumbersFit("spawn level banner");

    Screen().ShowNewLevelPopup(9999);
    Run(150);
    Shot("numbers_new_level.png");
    ExpectNumbersFit("new level");
    Screen().CloseNewLevelPopup();
    Run(30);

    Screen().ShowEndingUI();
    Run(40);
    Shot("numbers_ending.png");
    ExpectNumbersFit("ending");
}

}  // namespace
}  // namespace app::testing
#endif
