/*
 * Turns a described target into a screen point and plays pointer input at it. Tap, drag and hold
 * resolve their targets against the current World first, then send down, moves and up with one
 * game frame after each, so the game can handle one event before the next arrives. The raw pointer
 * command sends a single event and runs no frame, leaving that to later requests.
 */
#include <fmt/format.h>

#include "app/automation.h"
#include "app/commands.h"
#include "app/frame_driver.h"
#include "app/protocol_limits.h"
#include "app/scene_probe.h"
#include "app/widget_probe.h"
#include "engine/scene/world.h"

namespace app {
namespace {

using Action = engine::PointerEvent::Action;

constexpr std::int64_t kDefaultDragFrames = 10;

Json Point(glm::vec2 point) { return {{"x", point.x}, {"y", point.y}}; }

// Where a target lies on the screen now. Throws for a target that cannot
// be reached, before anything is sent.
glm::vec2 Locate(Automation& automation, const Json& target) {
    const Request fields(target);
    if (target.contains("widget")) {
        const std::string name = fields.String("widget");
        const auto widget = FindWidget(automation.World(), name);
        if (!widget) throw RequestError(fmt::format("no widget named \"{}\"", name));
        if (!widget->shown) throw RequestError(fmt::format("widget \"{}\" is not shown", name));
        // The position is the top left corner, so half the size is added to aim at the middle: a
        // widget at (100, 200) sized (80, 40) gives (140, 220).
        return widget->position + widget->size * 0.5f;
    }
    if (target.contains("cell")) {
        // The upper bound, 1048576, keeps the cast to int below lossless. Whether the board has
        // that cell is decided by the lookup.
        const auto cell = fields.Integer("cell", 0, 1 << 20);
        if (!automation.Cells()) throw RequestError("there is no board in this build yet");
        const auto centre = automation.Cells()(static_cast<int>(cell));
        if (!centre) throw RequestError(fmt::format("no board cell {}", cell));
        return ProjectToScreen(*centre);
    }
    if (target.contains("object")) {
        const std::string name = fields.String("object");
        const engine::GameObject* object = automation.World().Find(name);
        if (!object) throw RequestError(fmt::format("no active object named \"{}\"", name));
        return ProjectToScreen(object->GetTransform().Position());
    }
    // Either coordinate alone enters this branch. Kinds are tried in order, so a target holding
    // both "widget" and "x" is taken as a widget.
    if (target.contains("x") || target.contains("y")) {
        return {static_cast<float>(fields.Number("x", -kMaxCoordinate, kMaxCoordinate)),
                static_cast<float>(fields.Number("y", -kMaxCoordinate, kMaxCoordinate))};
    }
    throw RequestError("a target is {\"widget\":NAME}, {\"cell\":I}, {\"object\":NAME} or {\"x\":X,\"y\":Y}");
}

// The event is delivered before the frame runs, so that this frame can take it in. Quitting ends
// the whole gesture by exception.
void Press(Automation& automation, Action action, glm::vec2 at) {
    DeliverPointer(automation.World(), action, at);
    if (!automation.Frames().Run()) throw RequestError("the game is quitting");
}

}  // namespace

void RegisterTargetCommands(Automation& automation) {
    automation.Register("locate", [&automation](const Request& request) {
        return Point(Locate(automation, request.Object("target")));
    });

    automation.Register("tap", [&automation](const Request& request) {
        const glm::vec2 at = Locate(automation, request.Object("target"));
        Press(automation, Action::Down, at);
        // The release reuses the point found before the press, even if the target moved during the
        // frame in between.
        Press(automation, Action::Up, at);
        return Point(at);
    });

    automation.Register("drag", [&automation](const Request& request) {
        const glm::vec2 from = Locate(automation, request.Object("from"));
        // Both ends are resolved before the press, so a bad destination cannot leave the pointer
        // down. The path is fixed from here on and does not follow a moving object.
        const glm::vec2 to = Locate(automation, request.Object("to"));
        const auto frames = request.OptionalInteger("frames", 0, kMaxFramesPerRequest).value_or(kDefaultDragFrames);
        // No frames of moves: down at one end, up at the other.
        Press(automation, Action::Down, from);
        for (std::int64_t i = 1; i <= frames; ++i) {
            // Counting from 1 puts the last move at the destination: with 10 frames, t runs 0.1,
            // 0.2 and on to 1.0. Press and release add a frame each, 12 in total.
            const float t = static_cast<float>(i) / static_cast<float>(frames);
            Press(automation, Action::Move, from + (to - from) * t);
        }
        Press(automation, Action::Up, to);
        return Json{{"from", Point(from)}, {"to", Point(to)}};
    });

    automation.Register("hold", [&automation](const Request& request) {
        const glm::vec2 at = Locate(automation, request.Object("target"));
        const double seconds = request.Number("seconds", 0.0, kMaxSecondsPerRequest);
        engine::World& world = automation.World();
        RefuseIfTimeStandsStill(world, seconds);
        // Taken before the press, so the frame that the press runs already counts towards the
        // hold.
        const double end = world.Time().time + seconds;
        Press(automation, Action::Down, at);
        // The frame limit ends the loop if the time scale drops to zero after the check above.
        for (std::int64_t frame = 0; frame < kMaxFramesPerRequest && world.Time().time < end; ++frame) {
            if (!automation.Frames().Run()) throw RequestError("the game is quitting");
        }
        Press(automation, Action::Up, at);
        // Released either way, so that the pointer is not left held down.
        if (world.Time().time < end) {
            throw RequestError(fmt::format("game time did not advance by {} s within {} frames (time scale {})",
                                           seconds, kMaxFramesPerRequest, world.Time().timeScale));
        }
        return Point(at);
    });

    automation.Register("pointer", [&automation](const Request& request) {
        const std::string action = request.String("action");
        const glm::vec2 at{static_cast<float>(request.Number("x", -kMaxCoordinate, kMaxCoordinate)),
                           static_cast<float>(request.Number("y", -kMaxCoordinate, kMaxCoordinate))};
        Action kind{};
        if (action == "down") {
            kind = Action::Down;
        } else if (action == "move") {
            kind = Action::Move;
        } else if (action == "up") {
            kind = Action::Up;
        } else {
            throw RequestError(fmt::format("field \"action\" must be \"down\", \"move\" or \"up\", not \"{}\"", action));
        }
        DeliverPointer(automation.World(), kind, at);
        return Point(at);
    });
}

}  // namespace app
