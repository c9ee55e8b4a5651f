// Protocol lines against the demo scene, in process.
#include <gtest/gtest.h>

#include "app/automation.h"
#include "app/commands.h"
#include "app/demo_scene.h"
#include "app/frame_driver.h"
#include "engine/core/screen.h"
#include "engine/resource/resources.h"
#include "engine/scene/world.h"
#include "platform/headless/headless_platform.h"

namespace app {
namespace {

// Wires the demo scene, a headless platform and the protocol handler together in one process, so a
// test passes in a request line and reads the answer without starting the executable.
class DemoScene : public ::testing::Test {
protected:
    DemoScene() {
        // The root is set before the scene is built, so that assets loaded while building are
        // looked up under it.
        engine::Resources::SetRoot(MERGELANE_ASSET_DIR);
        BuildDemoScene(world);
        RegisterEngineCommands(automation);
    }
    // The screen size is static and outlives the fixture, so a test that changes it must not pass
    // it on to the next one.
    ~DemoScene() override { engine::Screen::SetSize(1080, 1920); }

    // Uses EXPECT because gtest's fatal assertions cannot stand in a function that returns a
    // value; a refused request is reported and the test goes on.
    Json Ok(std::string_view line) {
        Json answer = automation.Handle(line);
        EXPECT_EQ(answer["ok"], true) << line << " -> " << answer.dump();
        return answer;
    }

    // Declaration order matters: the driver is built from the world and platform, and the
    // automation from the world and driver.
    platform::HeadlessPlatform platform;
    engine::World world{"Demo"};
    FrameDriver frames{world, platform};
    Automation automation{world, frames};
};

TEST_F(DemoScene, TappingTheButtonChangesItsLabel) {
    EXPECT_EQ(Ok(R"({"cmd":"widget","name":"Label"})")["text"], "Tap me");
    EXPECT_EQ(Ok(R"({"cmd":"widget","name":"DemoButton"})")["interactable"], true);
    // Beside the button nothing answers.
    Ok(R"({"cmd":"tap","target":{"x":20,"y":20}})");
    EXPECT_EQ(Ok(R"({"cmd":"widget","name":"Label"})")["text"], "Tap me");
    Ok(R"({"cmd":"tap","target":{"widget":"DemoButton"}})");
    EXPECT_EQ(Ok(R"({"cmd":"widget","name":"Label"})")["text"], "Tapped x1");
    // Two taps so far at two frames each, the miss included; the widget queries run no frames.
    EXPECT_EQ(Ok(R"({"cmd":"state"})")["frame"], 4);
    // The listener keeps its own count from one click to the next.
    Ok(R"({"cmd":"tap","target":{"widget":"DemoButton"}})");
    EXPECT_EQ(Ok(R"({"cmd":"widget","name":"Label"})")["text"], "Tapped x2");
}

TEST_F(DemoScene, TargetsFollowTheScreenSize) {
    const Json tall = Ok(R"({"cmd":"locate","target":{"widget":"DemoButton"}})");
    const Json soldier = Ok(R"({"cmd":"locate","target":{"object":"Soldier"}})");
    // Both sides are halved from 1080 x 1920, which keeps the proportions, so each target should
    // land at half its coordinates, give or take a pixel.
    engine::Screen::SetSize(540, 960);
    const Json small = Ok(R"({"cmd":"locate","target":{"widget":"DemoButton"}})");
    EXPECT_NEAR(small["x"].get<double>(), tall["x"].get<double>() / 2, 1);
    EXPECT_NEAR(small["y"].get<double>(), tall["y"].get<double>() / 2, 1);
    const Json smallSoldier = Ok(R"({"cmd":"locate","target":{"object":"Soldier"}})");
    EXPECT_NEAR(smallSoldier["x"].get<double>(), soldier["x"].get<double>() / 2, 1);
    EXPECT_NEAR(smallSoldier["y"].get<double>(), soldier["y"].get<double>() / 2, 1);
}

}  // namespace
}  // namespace app
