/*
 * Registers the requests that read the running game: a widget's state, the objects of a given
 * name, the log, and a screenshot, along with plain answers for `events` and `ads`. Each handler
 * takes its fields through Request, which throws RequestError on a bad one, and returns the answer
 * as JSON. The handlers hold the automation by reference and ask it for the world or the platform
 * at each request, so they work on whatever it has at that moment.
 */
#include <algorithm>
#include <filesystem>
#include <vector>

#include <fmt/format.h>

#include "app/automation.h"
#include "app/commands.h"
#include "app/frame_driver.h"
#include "app/screenshot_file.h"
#include "app/widget_probe.h"
#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/scene/world.h"
#include "platform/headless/headless_platform.h"

namespace app {
namespace {

Json ReadWidget(engine::World& world, const std::string& name) {
    const auto widget = FindWidget(world, name);
    if (!widget) throw RequestError(fmt::format("no widget named \"{}\"", name));
    Json answer = {{"shown", widget->shown},
                   {"x", widget->position.x},
                   {"y", widget->position.y},
                   {"w", widget->size.x},
                   {"h", widget->size.y}};
    // These four are optional, and one the widget lacks is left out of the answer, not sent as
    // null.
    if (widget->interactable) answer["interactable"] = *widget->interactable;
    if (widget->text) answer["text"] = *widget->text;
    if (widget->sprite) answer["sprite"] = *widget->sprite;
    if (widget->fill) answer["fill"] = *widget->fill;
    return answer;
}

// Counts the objects with exactly this name and lists the positions of those active in the
// hierarchy. With three of one name, one of them inactive and one about to be destroyed, the
// answer has `count` 2, `active` 1 and one position.
Json ReadObjects(engine::World& world, const std::string& name) {
    std::int64_t count = 0;
    Json positions = Json::array();
    world.ForEachObject(
        [&](engine::GameObject& object) {
            if (object.Name() != name || object.IsDestroyPending()) return;
            ++count;
            // Stands after the count on purpose: an inactive object counts but gives no position.
            if (!object.ActiveInHierarchy()) return;
            const glm::vec3 at = object.GetTransform().Position();
            positions.push_back({at.x, at.y, at.z});
        },
        true);
    // A braced list is evaluated from left to right, so the size is read before the array is moved
    // away. With the two entries swapped, `active` would be 0.
    return {{"count", count}, {"active", positions.size()}, {"positions", std::move(positions)}};
}

Json ReadLog(std::size_t since) {
    // Lines older than the capture keeps are gone, so `next` is the count of
    // lines ever logged, not `since` plus what came back; read again if a
    // line arrived from another thread in between.
    std::vector<engine::LogLine> captured;
    std::size_t count = 0;
    // The count is taken before and after the copy; equal values mean that no line came in
    // between, so `count` matches the captured lines.
    do {
        count = engine::Log::Count();
        captured = engine::Log::Since(since);
    } while (count != engine::Log::Count());
    Json lines = Json::array();
    for (const engine::LogLine& line : captured) {
        lines.push_back({{"severity", engine::SeverityName(line.severity)}, {"text", line.text}});
    }
    // A caller ahead of the log keeps its place: with `since` 50 and 40 lines logged, `next` stays
    // 50.
    return {{"lines", std::move(lines)}, {"next", std::max(since, count)}};
}

}  // namespace

void RegisterReadingCommands(Automation& automation) {
    automation.Register("widget", [&automation](const Request& request) {
        return ReadWidget(automation.World(), request.String("name"));
    });
    automation.Register("objects", [&automation](const Request& request) {
        return ReadObjects(automation.World(), request.String("name"));
    });
    automation.Register("log", [](const Request& request) { return ReadLog(request.Index("since")); });
    automation.Register("screenshot", [&automation](const Request& request) {
        const std::filesystem::path path = request.String("path");
        if (path.empty()) throw RequestError("field \"path\" must not be empty");
        engine::Platform& platform = automation.Frames().Platform();
        // Tested first, so a headless run is answered with its own reason and WriteScreenshot
        // never makes its temporary file.
        if (dynamic_cast<platform::HeadlessPlatform*>(&platform) != nullptr) {
            platform.SaveScreenshot(path);  // refuses, with its own log line
            throw RequestError(fmt::format("no screenshot written to {}: headless runs draw nothing", path.string()));
        }
        if (const std::string error = WriteScreenshot(platform, path); !error.empty()) {
            throw RequestError(fmt::format("no screenshot written to {}: {}", path.string(), error));
        }
        return Json{{"path", path.string()}};
    });

    // No analytics service sends anything yet: none sent is the true answer.
    // The service registers its own `events` once it is wired in.
    automation.Register("events", [](const Request& request) {
        // `next` repeats the caller's `since`, so its reading position stays put; a missing or
        // negative `since` is still refused.
        return Json{{"events", Json::array()}, {"next", request.Index("since")}};
    });
    // The sandbox ad network arrives with the ads.
    automation.Register("ads", [](const Request&) -> Json {
        // The return type is spelled out on the lambda because a body that only throws would be
        // deduced to return void.
        throw RequestError("\"ads\" is not available in this build yet");
    });
}

}  // namespace app
