#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/random.h"
#include "engine/prefs/prefs.h"
#include "engine/resource/resources.h"
#include "engine/scene/world.h"
#include "game/data/pref_keys.h"
#include "game/game.h"
#include "platform/sdl/sdl_platform.h"

namespace app::testing {

// A stored game past the tutorial, as the look tests open it.
struct LookSave {
    int level = 0;
    int highLevel = 0;
    int coin = 0;
    std::string board;  // the merge board's cells, as stored
};

// The real game scene in a hidden 540 x 960 window (SDL's offscreen driver
// unless SDL_VIDEODRIVER says otherwise), stepped and drawn frame by frame,
// with screenshots written under the build tree (screenshots/) to be looked
// at. Skipped where no OpenGL context can be had.
class SceneWindowTest : public ::testing::Test {
protected:
    static constexpr glm::ivec2 kWindow{540, 960};

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::Resources::SetRoot(MERGELANE_ASSET_DIR);
        std::string error;
        _platform = platform::SdlPlatform::Create({.hidden = true, .audio = false}, error);
        if (!_platform) GTEST_SKIP() << "no OpenGL context can be had here: " << error;
        _platform->ResizeWindow(kWindow);
        engine::World settle;
        _platform->PumpEvents(settle);
    }

    void TearDown() override {
        world.reset();
        _platform.reset();
    }

    // Replaces the store with `save` and what `more` stores, then loads the
    // game scene on it as the app does; no frame has run yet.
    void LoadSave(const LookSave& save, const std::function<void()>& more = {}) {
        engine::Prefs::DeleteAll();
        engine::Prefs::SetInt(game::PrefKeys::Level, save.level);
        engine::Prefs::SetInt(game::PrefKeys::TutorialDone, 2);
        engine::Prefs::SetInt(game::PrefKeys::HighLevel, save.highLevel);
        engine::Prefs::SetInt(game::PrefKeys::Coin, save.coin);
        engine::Prefs::SetString(game::PrefKeys::UnitData, save.board);
        if (more) more();
        world = std::make_unique<engine::World>("Game");
        game::RegisterAssets();
        game::LoadGameScene(*world);
    }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            ASSERT_TRUE(_platform->PumpEvents(*world));
            world->Step(1.0f / 60.0f);
            _platform->Present(*world);
        }
    }

    std::filesystem::path Shot(const std::string& name) {
        const auto dir = std::filesystem::path(MERGELANE_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(dir);
        const auto path = dir / name;
        EXPECT_TRUE(_platform->SaveScreenshot(path));
        return path;
    }

    std::unique_ptr<platform::SdlPlatform> _platform;
    std::unique_ptr<engine::World> world;
};

}  // namespace app::testing
