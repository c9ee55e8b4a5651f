#include <gtest/gtest.h>

#include "game_process.h"

namespace app::testing {
namespace {

// The demo scene through the executable: the button reacts to taps that go
// through the real pointer path, and the label shows it.
TEST(DemoEndToEnd, TappingTheButtonThroughTheExecutableChangesItsLabel) {
    Game game({.args = {"--headless", "--demo"}});
    EXPECT_EQ(game.Widget("Label")["text"], "Tap me");
    game.Tap("DemoButton");
    game.Tap("DemoButton");
    EXPECT_EQ(game.Widget("Label")["text"], "Tapped x2");
    EXPECT_EQ(game.State()["frame"], 4);
}

}  // namespace
}  // namespace app::testing
