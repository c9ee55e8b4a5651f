#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/resource/resources.h"
#include "engine/scene/world.h"
#include "game/core/managers.h"
#include "game/core/resources.h"
#include "game/core/ui.h"
#include "flow_fixture.h"

namespace game {
namespace {

using testing_support::FlowTest;

// Every template the game registers, each built on its own into a fresh
// world as the game would: it builds without an error, and every screen in it
// binds each widget its enumerations name (a popup binds when it opens).
TEST_F(FlowTest, EveryRegisteredTemplateBuildsAndBindsEveryWidget) {
    const std::vector<std::string> names = engine::Resources::TemplateNames();
    ASSERT_GT(names.size(), 20u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::size_t from = engine::Log::Count();
        {
            engine::World world{"Game"};
            engine::GameObject* built = Managers::Resource().Instantiate(name, nullptr);
            ASSERT_NE(built, nullptr);
            EXPECT_EQ(built->Name(), name);
            for (UI_Popup* popup : built->GetComponentsInChildren<UI_Popup>(true)) popup->Init();
            world.Step(testing_support::kFrame);
        }
        const std::vector<engine::LogLine> lines = engine::Log::Since(from);
        for (const engine::LogLine& line : lines) {
            EXPECT_LT(line.severity, engine::Severity::Error) << line.text;
        }
    }
}

}  // namespace
}  // namespace game
