/*
 * Lets automation requests report window events and press keys in place of a user.
 * RegisterLifecycleCommands adds one state field and two requests, whose handlers look the given
 * name up in the tables above; an unknown name throws RequestError before the lifecycle or the
 * platform is touched. The handlers keep a reference to the Automation, so it must outlive them.
 */
#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "app/automation.h"
#include "app/commands.h"
#include "app/frame_driver.h"
#include "engine/core/platform.h"
#include "engine/lifecycle/app_lifecycle.h"
#include "engine/scene/world.h"

namespace app {
namespace {

// What the window would report for each action.
constexpr std::array<std::pair<const char*, engine::AppEvent>, 4> kActions = {{
    {"pause", engine::AppEvent::Minimised},
    {"resume", engine::AppEvent::Restored},
    {"blur", engine::AppEvent::FocusLost},
    {"focus", engine::AppEvent::FocusGained},
}};

// The keys the game answers to; any other would be accepted and do nothing.
constexpr std::array<const char*, 2> kKeys = {"Escape", "F11"};

}  // namespace

void RegisterLifecycleCommands(Automation& automation) {
    automation.AddStateField("Paused", [&automation] { return Json(automation.World().Paused()); });

    automation.Register("app", [&automation](const Request& request) {
        const std::string action = request.String("action");
        const auto* found = std::find_if(kActions.begin(), kActions.end(),
                                         [&](const auto& entry) { return action == entry.first; });
        if (found == kActions.end()) {
            throw RequestError(fmt::format("unknown app action \"{}\" (pause, resume, blur or focus)", action));
        }
        engine::AppLifecycle& life = automation.World().System<engine::AppLifecycle>();
        // "blur", for example, is reported as FocusLost. The reply is read from the same object
        // after this call, so it shows the state the report left behind.
        life.Report(found->second);
        return Json{{"paused", life.Paused()}, {"focused", life.Focused()}, {"minimised", life.Minimised()}};
    });

    automation.Register("key", [&automation](const Request& request) {
        const std::string key = request.String("key");
        if (std::find(kKeys.begin(), kKeys.end(), key) == kKeys.end()) {
            throw RequestError(fmt::format("unknown key \"{}\" (Escape or F11)", key));
        }
        // The press goes through the platform that the frame driver holds, and the empty reply
        // says nothing of its effect.
        automation.Frames().Platform().PressKey(automation.World(), key);
        return Json::object();
    });
}

}  // namespace app
