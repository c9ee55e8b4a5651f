/*
 * Registers the requests that move time. `step`, `wait` and `until` run frames right inside the
 * handler and answer with the frame count and game time reached; `clock` moves only the wall clock
 * and runs no frame. `wait` and `until` share RunUntil, which stops on a condition, a game-time
 * deadline or a frame limit. A failure part way, such as a quit or a pause, becomes a
 * RequestError, and the frames already run stay run.
 */
#include <chrono>
#include <functional>

#include <fmt/format.h>

#include "app/automation.h"
#include "app/commands.h"
#include "app/frame_driver.h"
#include "app/iso_time.h"
#include "app/protocol_limits.h"
#include "app/widget_probe.h"
#include "engine/core/time.h"
#include "engine/scene/world.h"

namespace app {
namespace {

Json FrameAnswer(engine::World& world) {
    return {{"frame", world.Time().frameCount}, {"time", world.Time().time}};
}

// Turns a refused frame into an error, which also breaks out of whatever loop the request was in.
void RunFrameOrThrow(FrameDriver& frames) {
    if (!frames.Run()) throw RequestError("the game is quitting");
}

// Runs frames until `done` holds or `seconds` of game time passed; false on
// time-out. Bounded by frames too, since game time stands still while the
// time scale is zero.
bool RunUntil(Automation& automation, double seconds, const std::function<bool()>& done) {
    engine::World& world = automation.World();
    const double end = world.Time().time + seconds;
    for (std::int64_t frame = 0; frame < kMaxFramesPerRequest; ++frame) {
        // Tested before the deadline, so a condition that comes true on the very frame that
        // reaches `end` still counts. With 0 seconds it is tested once and no frame is run.
        if (done()) return true;
        if (world.Time().time >= end) return false;
        // The window may be sent away while it waits.
        if (world.Paused()) throw RequestError(PausedReason());
        RunFrameOrThrow(automation.Frames());
    }
    // The loop tests before each frame, so the result of the last one allowed has not been looked
    // at yet.
    return done();
}

}  // namespace

std::string PausedReason() {
    return "the app is paused: game time stands still until it is resumed (app resume / focus)";
}

// Without this check, a wait at time scale zero would run all 216,000 frames of the limit before
// failing. Zero seconds passes even while paused, as there is nothing to wait for.
void RefuseIfTimeStandsStill(const engine::World& world, double seconds) {
    if (seconds > 0.0 && world.Paused()) throw RequestError(PausedReason());
    if (seconds > 0.0 && world.Time().timeScale <= 0.0f) {
        throw RequestError(fmt::format("game time stands still (time scale {}): {} s would never pass",
                                       world.Time().timeScale, seconds));
    }
}

void RegisterTimeCommands(Automation& automation) {
    automation.Register("step", [&automation](const Request& request) {
        // Counts frames, not time, so neither a pause nor a zero time scale is refused here; 0
        // frames just reports the present frame and time.
        const auto frames = request.Integer("frames", 0, kMaxFramesPerRequest);
        for (std::int64_t i = 0; i < frames; ++i) RunFrameOrThrow(automation.Frames());
        return FrameAnswer(automation.World());
    });

    automation.Register("wait", [&automation](const Request& request) {
        const double seconds = request.Number("seconds", 0.0, kMaxSecondsPerRequest);
        engine::World& world = automation.World();
        RefuseIfTimeStandsStill(world, seconds);
        // The same sum as RunUntil makes for its deadline. As the condition is tested first there,
        // reaching the deadline is a success, and false can only mean that the frame limit ran
        // out. From time 10, a wait of 2.5 ends on the first frame at or past 12.5.
        const double end = world.Time().time + seconds;
        if (!RunUntil(automation, seconds, [&] { return world.Time().time >= end; })) {
            throw RequestError(fmt::format("game time did not advance by {} s within {} frames (time scale {})",
                                           seconds, kMaxFramesPerRequest, world.Time().timeScale));
        }
        return FrameAnswer(world);
    });

    // Builds a condition and a description of it from the request, then hands the condition to
    // RunUntil. Time scale zero is not refused, since frames can still change a widget or a field;
    // the frame limit bounds that case.
    automation.Register("until", [&automation](const Request& request) {
        const double timeout = request.Number("timeout", 0.0, kMaxSecondsPerRequest);
        std::function<bool()> done;
        std::string what;
        if (request.Has("widget") && request.Has("state")) {
            throw RequestError("until waits for \"widget\" or \"state\", not both");
        }
        if (request.Has("widget")) {
            const std::string name = request.String("widget");
            const bool active = request.Bool("active");
            // A screen made on demand does not exist until it first opens:
            // a widget not there yet counts as not shown.
            done = [&automation, name, active] {
                // Looked up afresh on every test, so a widget made or removed while waiting is
                // noticed. With active false, a missing widget satisfies the condition at once.
                const auto widget = FindWidget(automation.World(), name);
                return (widget && widget->shown) == active;
            };
            what = fmt::format("widget \"{}\" shown = {}", name, active);
        } else if (request.Has("state")) {
            const std::string key = request.String("state");
            const Json expected = request.Value("equals");
            // A name that was never registered, or a field with no value yet, is refused now and
            // not waited for until the time-out.
            if (!automation.HasField(key)) throw RequestError(fmt::format("no state field \"{}\"", key));
            if (!automation.ReadField(key)) {
                throw RequestError(fmt::format("state field \"{}\" is not present yet", key));
            }
            done = [&automation, key, expected] { return automation.ReadField(key) == expected; };
            what = fmt::format("state \"{}\" = {}", key, AnswerLine(expected));
        } else {
            throw RequestError("until needs \"widget\" (with \"active\") or \"state\" (with \"equals\")");
        }
        // Nothing a paused game does could make it hold later.
        if (automation.World().Paused() && !done()) throw RequestError(PausedReason());
        if (!RunUntil(automation, timeout, done)) {
            // Only words the message: it tells a misspelled or never created widget from one that
            // exists but did not reach the wanted state.
            const bool absent = request.Has("widget") && !FindWidget(automation.World(), request.String("widget"));
            throw RequestError(fmt::format("timed out after {} s waiting for {}{}", timeout, what,
                                           absent ? " (no widget of that name exists)" : ""));
        }
        return FrameAnswer(automation.World());
    });

    automation.Register("clock", [](const Request& request) {
        const double seconds = request.Number("add_seconds", 0.0, kMaxClockStepSeconds);
        const double left = std::chrono::duration<double>(EndOfWallTime() - engine::WallClock::Now()).count();
        // Refused before the clock is touched, so a step that is too long leaves it where it was
        // and is not cut short to fit.
        if (seconds > left) {
            throw RequestError(fmt::format("the wall clock stops at {}: {} s left, not {}",
                                           FormatIsoUtc(EndOfWallTime()), left, seconds));
        }
        engine::WallClock::Add(seconds);
        return Json{{"now", FormatIsoUtc(engine::WallClock::Now())}};
    });
}

}  // namespace app
