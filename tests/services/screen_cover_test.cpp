/*
 * A ScreenCover shuts off what would compete with a full-screen ad or dialog: cameras drawn over
 * the widgets, and the game's key input. Both tests put up two covers and remove them one at a
 * time, since the effect has to last until the last one is gone and then be undone.
 */
#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "sandbox/core/screen_cover.h"

namespace sandbox {
namespace {

TEST(ScreenCover, CamerasOverTheWidgetsStayOffUntilTheLastCoverGoes) {
    engine::World world("Game");
    auto& main = world.CreateObject("Main").AddComponent<engine::Camera>();
    auto& window = world.CreateObject("Window").AddComponent<engine::Camera>();
    window.overUi = true;
    auto& off = world.CreateObject("Off").AddComponent<engine::Camera>();
    off.overUi = true;
    // Switched off before any cover exists, to show that lifting the covers restores the earlier
    // state and does not simply enable every camera.
    off.SetEnabled(false);
    const auto step = [&] {
        world.Step(1.0f / 60.0f);
        world.FlushDestroyed();
    };

    engine::GameObject& ad = world.CreateObject("Ad");
    ad.AddComponent<ScreenCover>();
    engine::GameObject& dialog = world.CreateObject("Dialog");
    dialog.AddComponent<ScreenCover>();
    EXPECT_FALSE(window.Enabled());
    EXPECT_TRUE(main.Enabled());

    world.Destroy(ad);
    step();
    EXPECT_FALSE(window.Enabled());
    world.Destroy(dialog);
    step();
    EXPECT_TRUE(window.Enabled());
    // One that was off before any cover stays off.
    EXPECT_FALSE(off.Enabled());
    EXPECT_TRUE(main.Enabled());
}

// The back key under a test ad is the ad's: the popups under it keep theirs.
TEST(ScreenCover, TheGameReadsNoKeyWhileACoverIsUp) {
    engine::World world("Game");
    engine::Input& input = world.System<engine::Input>();
    const auto escape = [&] {
        input.EnqueueKey("Escape");
        world.Step(1.0f / 60.0f);
        world.FlushDestroyed();
        return input.KeyPressed("Escape");
    };
    EXPECT_TRUE(escape());
    engine::GameObject& ad = world.CreateObject("Ad");
    ad.AddComponent<ScreenCover>();
    engine::GameObject& dialog = world.CreateObject("Dialog");
    dialog.AddComponent<ScreenCover>();
    EXPECT_FALSE(escape());
    world.Destroy(ad);
    EXPECT_FALSE(escape());
    world.Destroy(dialog);
    // The helper steps the world with its key before it flushes, so the last cover is flushed out
    // first; otherwise it could still be up when the key arrives.
    world.FlushDestroyed();
    EXPECT_TRUE(escape());
}

}  // namespace
}  // namespace sandbox
