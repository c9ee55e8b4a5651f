// The prefs request reads the store as the game left it; quit flushes it
// before answering. In process, on the memory-only store.
#include <gtest/gtest.h>

#include "app/automation.h"
#include "app/commands.h"
#include "app/frame_driver.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/world.h"
#include "platform/headless/headless_platform.h"

namespace app {
namespace {

TEST(PrefsRequest, ShowsStoredAndPendingAndQuitFlushesFirst) {
    // The store is shared by the whole process, so the test clears it here and again at its end.
    engine::Prefs::DeleteAll();
    engine::Prefs::SetInt("Coin", 10);
    engine::Prefs::SetString("Gone", "soon");
    // Makes Coin 10 and Gone the stored state that the later changes are compared with.
    engine::Prefs::Save();

    platform::HeadlessPlatform platform;
    engine::World world("Prefs");
    FrameDriver frames(world, platform);
    Automation automation(world, frames);
    RegisterEngineCommands(automation);
    // The quit request runs this handler before it answers, and the handler's result decides
    // whether quitting goes ahead.
    automation.OnQuit([] { return engine::Prefs::Save(); });

    engine::Prefs::SetInt("Coin", 25);
    engine::Prefs::SetFloat("Volume", 0.5f);
    engine::Prefs::DeleteKey("Gone");
    const Json before = automation.Handle(R"({"cmd":"prefs"})");
    EXPECT_EQ(before["stored"], (Json{{"Coin", 10}, {"Gone", "soon"}}));
    // Changes made since the last Save show as pending while stored keeps the old values, and a
    // deleted key shows as null.
    EXPECT_EQ(before["pending"], (Json{{"Coin", 25}, {"Volume", 0.5}, {"Gone", nullptr}}));

    EXPECT_EQ(automation.Handle(R"({"cmd":"quit"})")["ok"], true);
    EXPECT_TRUE(automation.QuitRequested());
    const Json after = automation.Handle(R"({"cmd":"prefs"})");
    // The flush has merged the pending changes: Coin went from 10 to 25, Volume was added and Gone
    // was dropped.
    EXPECT_EQ(after["stored"], (Json{{"Coin", 25}, {"Volume", 0.5}}));
    EXPECT_EQ(after["pending"], Json::object());
    engine::Prefs::DeleteAll();
    engine::Prefs::Save();
}

TEST(PrefsRequest, QuitWhoseFlushFailsIsRefusedAndTheGameStaysUp) {
    platform::HeadlessPlatform platform;
    engine::World world("Prefs");
    FrameDriver frames(world, platform);
    Automation automation(world, frames);
    // Plays the part of a flush that fails.
    automation.OnQuit([] { return false; });
    const Json answer = automation.Handle(R"({"cmd":"quit"})");
    EXPECT_EQ(answer["ok"], false);
    EXPECT_NE(answer.value("error", "").find("flushed"), std::string::npos) << answer.dump();
    // A refused quit must leave no request behind, or the game would still end with its changes
    // unsaved.
    EXPECT_FALSE(automation.QuitRequested());
}

}  // namespace
}  // namespace app
