// The protocol's target and reading requests against a small scene built in
// process: a camera, a canvas with a button, a label and a hidden panel.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <memory>

#include "app/automation.h"
#include "app/commands.h"
#include "app/frame_driver.h"
#include "engine/audio/audio_source.h"
#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/haptics/haptics.h"
#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "platform/headless/headless_platform.h"

namespace app {
namespace {

// Where the pointer was on each frame it was held.
class PointerTrail : public engine::Component {
public:
    std::vector<glm::vec2> held;

protected:
    // Adds at most one position a frame, so the size of `held` is the number of frames the pointer
    // was down. The frame of the release adds nothing.
    void Update() override {
        const auto& input = GetWorld().System<engine::Input>();
        if (input.Held()) held.push_back(input.Position());
    }
};

// Holds the whole scene and the command handler in one process. Frames run only when a request
// runs them, so a test can state exact frame counts, starting from 0.
class SceneCommands : public ::testing::Test {
protected:
    SceneCommands() {
        engine::GameObject& camera = world.CreateObject("Main Camera");
        camera.AddComponent<engine::Camera>();
        // Ten units back from the origin and facing it, so an object at the origin projects to the
        // middle of the screen and one at z -20 lies behind the camera.
        camera.GetTransform().SetPosition({0, 0, -10});
        trail = &world.CreateObject("Trail").AddComponent<PointerTrail>();
        // The first Soldier is inactive on purpose: object targets have to pass over it, and the
        // objects request has to count it without listing its position.
        world.CreateObject("Soldier").SetActive(false);
        world.CreateObject("Soldier").GetTransform().SetPosition({0, 0, 0});
        world.CreateObject("Soldier").GetTransform().SetPosition({2, 0, 0});

        engine::GameObject& canvas = world.CreateObject("Screen");
        canvas.AddComponent<engine::Canvas>();
        canvas.AddComponent<engine::CanvasScaler>().uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        canvas.AddComponent<engine::GraphicRaycaster>();

        // The offset is from the centre of a 1080 x 1920 screen with y upwards, while requests use
        // y downwards: the centre lands at x 540, y 960 + 600 = 1560.
        engine::GameObject& spawn = Widget("SpawnBtn", canvas, {0, -600}, {200, 100});
        engine::Image& image = spawn.AddComponent<engine::Image>();
        image.sprite = "btn_spawn";
        image.fillAmount = 0.25f;
        button = &spawn.AddComponent<engine::Button>();

        engine::GameObject& effect = world.CreateObject("Effect0");
        auto& source = effect.AddComponent<engine::AudioSource>();
        auto clip = std::make_shared<engine::AudioClip>();
        clip->name = "Click";
        // Ten samples at 100 a second make a clip of 0.1 seconds.
        clip->sampleRate = 100;
        clip->channels = 1;
        clip->samples.resize(10);
        source.clip = clip;
        source.SetVolume(0.5f);
        // One click leaves a mark in each place the requests can read: the counter, the label's
        // text, a played sound and a haptic. `source` is captured by reference, which holds
        // because the world keeps its object for the whole test.
        button->onClick.AddListener([this, &source] {
            ++clicks;
            coin->text = std::to_string(clicks);
            source.Play();
            engine::Haptics::Light();
        });

        coin = &Widget("CoinText", canvas, {0, 800}, {300, 80}).AddComponent<engine::Text>();
        coin->text = "0";
        popup = &Widget("Popup", canvas, {0, 0}, {600, 600});
        popup->AddComponent<engine::Image>();
        popup->SetActive(false);

        RegisterEngineCommands(automation);
    }

    // Places a widget by its offset from the parent's centre, y upwards. The parent is passed at
    // creation, so the rect is already under the canvas when its position is set.
    engine::GameObject& Widget(std::string name, engine::GameObject& parent, glm::vec2 at, glm::vec2 size) {
        engine::GameObject& object = world.CreateObject(std::move(name), &parent.GetTransform());
        auto& rect = object.AddComponent<engine::RectTransform>();
        rect.sizeDelta = size;
        rect.SetAnchoredPosition(at);
        return object;
    }

    // Passes the request as text, so that it goes through the handler's own parsing just as a line
    // from a client would.
    Json Send(const Json& request) { return automation.Handle(request.dump()); }
    // Reports a refusal without stopping the test, and puts both the request and the answer in the
    // failure message.
    Json Ok(const Json& request) {
        Json answer = Send(request);
        EXPECT_EQ(answer["ok"], true) << request.dump() << " -> " << answer.dump();
        return answer;
    }
    // The counterpart of Ok. An answer without an error text gives an empty string, which then
    // fails the caller's substring check.
    std::string Error(const Json& request) {
        Json answer = Send(request);
        EXPECT_EQ(answer["ok"], false) << request.dump() << " -> " << answer.dump();
        return answer.value("error", "");
    }
    std::int64_t Frame() const { return world.Time().frameCount; }

    // The order of these members matters: the frame driver refers to the world and the platform,
    // and the automation to the world and the driver. Each is built after what it uses and
    // destroyed before it.
    platform::HeadlessPlatform platform;
    engine::World world{"Test"};
    FrameDriver frames{world, platform};
    Automation automation{world, frames};
    PointerTrail* trail = nullptr;
    engine::Button* button = nullptr;
    engine::Text* coin = nullptr;
    engine::GameObject* popup = nullptr;
    int clicks = 0;
};

TEST_F(SceneCommands, TapOnAWidgetClicksThroughTheInputPath) {
    const Json tapped = Ok({{"cmd", "tap"}, {"target", {{"widget", "SpawnBtn"}}}});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Frame(), 2) << "down on one frame, up on the next";
    // The tap reports the point it resolved to, the centre of the button.
    EXPECT_EQ(tapped["x"], 540);
    EXPECT_EQ(tapped["y"], 1560);
    EXPECT_EQ(Ok({{"cmd", "widget"}, {"name", "CoinText"}})["text"], "1");

    // Taps beside the button or through raw pointer events.
    Ok({{"cmd", "tap"}, {"target", {{"x", 100}, {"y", 100}}}});
    // A pointer request only queues its event; the step after it runs the frame that takes it in.
    // Without a step between down and up, the two would not fall on separate frames.
    Ok({{"cmd", "pointer"}, {"action", "down"}, {"x", 540}, {"y", 1560}});
    Ok({{"cmd", "step"}, {"frames", 1}});
    Ok({{"cmd", "pointer"}, {"action", "up"}, {"x", 540}, {"y", 1560}});
    Ok({{"cmd", "step"}, {"frames", 1}});
    // The first tap and the raw down and up make two; the tap at (100, 100) hits nothing.
    EXPECT_EQ(clicks, 2);
}

TEST_F(SceneCommands, UnreachableWidgetsAreRefusedWithoutRunningFrames) {
    EXPECT_THAT(Error({{"cmd", "tap"}, {"target", {{"widget", "Popup"}}}}), ::testing::HasSubstr("not shown"));
    EXPECT_THAT(Error({{"cmd", "tap"}, {"target", {{"widget", "Nope"}}}}), ::testing::HasSubstr("Nope"));
    // The start is reachable and only the end is hidden. Both ends have to be resolved before the
    // pointer goes down, or a press would be left without its release.
    EXPECT_THAT(Error({{"cmd", "drag"}, {"from", {{"widget", "SpawnBtn"}}}, {"to", {{"widget", "Popup"}}}}),
                ::testing::HasSubstr("not shown"));
    EXPECT_THAT(Error({{"cmd", "widget"}, {"name", "Nope"}}), ::testing::HasSubstr("Nope"));
    // No cell locator has been set in this scene, so a cell target cannot be resolved at all.
    EXPECT_THAT(Error({{"cmd", "locate"}, {"target", {{"cell", 3}}}}), ::testing::HasSubstr("board"));
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(clicks, 0);
    // The refusals left no event waiting that a later frame would deliver.
    EXPECT_EQ(world.System<engine::Input>().QueuedCount(), 0u);
}

TEST_F(SceneCommands, WidgetReportsWhatIsShown) {
    const Json spawn = Ok({{"cmd", "widget"}, {"name", "SpawnBtn"}});
    EXPECT_EQ(spawn["shown"], true);
    EXPECT_EQ(spawn["interactable"], true);
    EXPECT_EQ(spawn["sprite"], "btn_spawn");
    EXPECT_EQ(spawn["fill"], 0.25);
    // x and y are the top left corner, not the centre: 540 - 200 / 2 = 440 and 1560 - 100 / 2 =
    // 1510.
    EXPECT_EQ(spawn["x"], 440);
    EXPECT_EQ(spawn["y"], 1510);
    EXPECT_EQ(spawn["w"], 200);
    EXPECT_EQ(spawn["h"], 100);
    // A key is present only if the widget has the component behind it: the button has no text, and
    // the label below has no interactable.
    EXPECT_FALSE(spawn.contains("text"));

    button->SetInteractable(false);
    EXPECT_EQ(Ok({{"cmd", "widget"}, {"name", "SpawnBtn"}})["interactable"], false);
    const Json text = Ok({{"cmd", "widget"}, {"name", "CoinText"}});
    EXPECT_EQ(text["text"], "0");
    EXPECT_FALSE(text.contains("interactable"));
    EXPECT_EQ(Ok({{"cmd", "widget"}, {"name", "Popup"}})["shown"], false);
}

TEST_F(SceneCommands, UntilWidgetWaitsForItsShownState) {
    struct Opener : engine::Component {
        engine::GameObject* target = nullptr;
        void Update() override {
            if (GetWorld().Time().time >= 0.5) target->SetActive(true);
        }
    };
    world.CreateObject("Opener").AddComponent<Opener>().target = popup;
    // Gives up at 0.25 seconds, before the opener acts at 0.5. The frames it ran still count, so
    // the next wait begins at that time.
    EXPECT_THAT(Error({{"cmd", "until"}, {"widget", "Popup"}, {"active", true}, {"timeout", 0.25}}),
                ::testing::HasSubstr("timed out"));
    const Json opened = Ok({{"cmd", "until"}, {"widget", "Popup"}, {"active", true}, {"timeout", 2}});
    // `time` is the world's clock, not the length of this wait. The tolerance is two frames at 60
    // a second.
    EXPECT_NEAR(opened["time"].get<double>(), 0.5, 1.0 / 30);
    // A widget that does not exist counts as hidden.
    EXPECT_THAT(Error({{"cmd", "until"}, {"widget", "Nope"}, {"active", true}, {"timeout", 0.1}}),
                ::testing::HasSubstr("no widget of that name"));
    // The condition already holds, so until has to answer without running a frame.
    const auto before = Frame();
    EXPECT_EQ(Ok({{"cmd", "until"}, {"widget", "Nope"}, {"active", false}, {"timeout", 1}})["frame"], before);
}

TEST_F(SceneCommands, DragAndHoldMoveThePointerFrameByFrame) {
    Ok({{"cmd", "drag"}, {"from", {{"x", 100}, {"y", 200}}}, {"to", {{"x", 500}, {"y", 200}}}, {"frames", 4}});
    // Down, four moves, up: six frames, the pointer held on the first five.
    EXPECT_EQ(Frame(), 6);
    std::vector<float> xs;
    for (const auto& at : trail->held) xs.push_back(at.x);
    // 400 pixels over four moves are 100 a frame. The press itself is at the start point, and the
    // last move has reached the end before the release.
    EXPECT_EQ(xs, (std::vector<float>{100, 200, 300, 400, 500}));

    // No frames of moves: down at one end, up at the other, two frames.
    trail->held.clear();
    Ok({{"cmd", "drag"}, {"from", {{"x", 100}, {"y", 200}}}, {"to", {{"x", 500}, {"y", 200}}}, {"frames", 0}});
    EXPECT_EQ(Frame(), 8);
    ASSERT_EQ(trail->held.size(), 1u);
    EXPECT_EQ(trail->held[0].x, 100);
    EXPECT_FALSE(world.System<engine::Input>().Held());

    trail->held.clear();
    Ok({{"cmd", "hold"}, {"target", {{"x", 10}, {"y", 20}}}, {"seconds", 0.5}});
    // Half a second at 60 frames a second is 30 frames; one either way allows for rounding in the
    // summed time.
    EXPECT_NEAR(static_cast<double>(trail->held.size()), 30, 1);
    EXPECT_FALSE(world.System<engine::Input>().Held());
}

// With game time stopped no frame count would end a wait or a hold: both
// refuse at once, run no frame and leave the pointer up.
TEST_F(SceneCommands, WaitAndHoldRefuseAtOnceWhileGameTimeStandsStill) {
    // Frames could still be run, but game time would not advance with them.
    world.Time().timeScale = 0.0f;
    const Json requests[] = {
        {{"cmd", "wait"}, {"seconds", 0.5}},
        {{"cmd", "hold"}, {"target", {{"x", 10}, {"y", 20}}}, {"seconds", 0.5}},
    };
    for (const Json& request : requests) {
        EXPECT_THAT(Error(request), ::testing::HasSubstr("stands still")) << request.dump();
        EXPECT_EQ(Frame(), 0) << request.dump();
        EXPECT_FALSE(world.System<engine::Input>().Held()) << request.dump();
    }
    // Nothing to wait for is no wait at all.
    EXPECT_EQ(Ok({{"cmd", "wait"}, {"seconds", 0}})["frame"], 0);
}

TEST_F(SceneCommands, ObjectAndCellTargetsProjectThroughTheMainCamera) {
    // The first active "Soldier" stands at the origin, in the middle of the screen.
    const Json soldier = Ok({{"cmd", "locate"}, {"target", {{"object", "Soldier"}}}});
    EXPECT_NEAR(soldier["x"].get<double>(), 540, 0.5);
    EXPECT_NEAR(soldier["y"].get<double>(), 960, 0.5);

    automation.SetCellLocator([](int cell) -> std::optional<glm::vec3> {
        // Stands in for a board of 25 cells; an empty result marks a cell that does not exist.
        // Cell 4 maps to 4 % 5 - 2 = 2, to the right of the centre.
        if (cell < 0 || cell >= 25) return std::nullopt;
        return glm::vec3(cell % 5 - 2, 0, 0);
    });
    const Json right = Ok({{"cmd", "locate"}, {"target", {{"cell", 4}}}});
    EXPECT_GT(right["x"].get<double>(), 540);
    EXPECT_NEAR(right["y"].get<double>(), 960, 0.5);
    EXPECT_THAT(Error({{"cmd", "locate"}, {"target", {{"cell", 25}}}}), ::testing::HasSubstr("25"));

    // Moves the same soldier that the target resolves to behind the camera, where a projected
    // point would mean nothing to tap.
    world.Find("Soldier")->GetTransform().SetPosition({0, 0, -20});
    EXPECT_THAT(Error({{"cmd", "tap"}, {"target", {{"object", "Soldier"}}}}), ::testing::HasSubstr("behind"));
}

TEST_F(SceneCommands, StateFieldsAreAnsweredByStateAndWaitedForByUntil) {
    automation.AddStateField("Clicks", [this] { return Json(clicks); });
    // Compares the whole answer, so a field that appears unasked fails here too.
    EXPECT_EQ(Ok({{"cmd", "state"}}), (Json{{"ok", true}, {"frame", 0}, {"time", 0.0}, {"Clicks", 0}, {"Paused", false}}));
    Ok({{"cmd", "tap"}, {"target", {{"widget", "SpawnBtn"}}}});
    // The tap took two frames and the count is already 1, so the wait ends on frame 2 without
    // running another.
    EXPECT_EQ(Ok({{"cmd", "until"}, {"state", "Clicks"}, {"equals", 1}, {"timeout", 1}})["frame"], 2);
    EXPECT_THAT(Error({{"cmd", "until"}, {"state", "Clicks"}, {"equals", 2}, {"timeout", 0.1}}),
                ::testing::HasSubstr("Clicks"));
}

// until reads only the field it waits for: a costly field elsewhere in the
// table is not built on every frame.
TEST_F(SceneCommands, UntilEvaluatesOnlyTheFieldItWaitsFor) {
    // Goes up each time the field is evaluated, so its value tells how often that happened.
    int costly = 0;
    automation.AddStateField("Costly", [&costly] { return Json(++costly); });
    automation.AddStateField("Clicks", [this] { return Json(clicks); });
    // `frame` is one of the fields state reports by itself. Thirty frames take about half a
    // second, inside the time-out.
    Ok({{"cmd", "until"}, {"state", "frame"}, {"equals", 30}, {"timeout", 1}});
    // This wait is meant to time out: it makes until read a registered field over several frames,
    // with Costly standing next to it in the table.
    Error({{"cmd", "until"}, {"state", "Clicks"}, {"equals", 1}, {"timeout", 0.1}});
    EXPECT_EQ(costly, 0);
    EXPECT_EQ(Ok({{"cmd", "state"}})["Costly"], 1);
}

// A field whose owner does not exist yet is left out of state, and until
// on it says so instead of waiting out its time-out.
TEST_F(SceneCommands, AFieldNotPresentIsLeftOutAndRefusedByUntil) {
    bool present = false;
    // The field asks `present` at each reading, so the same registration serves both halves of the
    // test.
    automation.AddStateField("Later", [&present]() -> std::optional<Json> {
        if (!present) return std::nullopt;
        return Json(7);
    });
    EXPECT_FALSE(Ok({{"cmd", "state"}}).contains("Later"));
    EXPECT_THAT(Error({{"cmd", "until"}, {"state", "Later"}, {"equals", 7}, {"timeout", 1}}),
                ::testing::HasSubstr("not present"));
    // The refusal came before any frame was run, not after the one-second time-out.
    EXPECT_EQ(world.Time().frameCount, 0);
    present = true;
    EXPECT_EQ(Ok({{"cmd", "until"}, {"state", "Later"}, {"equals", 7}, {"timeout", 1}})["frame"], 0);
}

TEST_F(SceneCommands, ObjectsCountsAllAndListsActivePositions) {
    const Json soldiers = Ok({{"cmd", "objects"}, {"name", "Soldier"}});
    EXPECT_EQ(soldiers["count"], 3);
    EXPECT_EQ(soldiers["active"], 2);
    // Only the two active soldiers are listed, in the order they were created.
    EXPECT_EQ(soldiers["positions"], (Json{{0, 0, 0}, {2, 0, 0}}));
}

TEST_F(SceneCommands, SoundsAndHapticsAreReadByIndex) {
    Ok({{"cmd", "tap"}, {"target", {{"widget", "SpawnBtn"}}}});
    const Json first = Ok({{"cmd", "sounds"}, {"since", 0}});
    EXPECT_EQ(first["played"], (Json{{{"clip", "Click"}, {"channel", "Effect0"}, {"volume", 0.5}}}));
    EXPECT_EQ(first["haptics"], Json{"light"});
    // Sounds and haptics share one running index: a click adds one of each, so `next` goes from 0
    // to 2 and then to 4. Passing it back as `since` returns only what came later.
    EXPECT_EQ(first["next"], 2);

    Ok({{"cmd", "tap"}, {"target", {{"widget", "SpawnBtn"}}}});
    const Json second = Ok({{"cmd", "sounds"}, {"since", 2}});
    EXPECT_EQ(second["played"].size(), 1u);
    EXPECT_EQ(second["haptics"], Json{"light"});
    EXPECT_EQ(second["next"], 4);
    EXPECT_EQ(Ok({{"cmd", "sounds"}, {"since", 4}})["played"], Json::array());
}

// Once the capture has dropped its oldest lines, `next` still counts every
// line ever logged, so that reading on from it never repeats one.
TEST_F(SceneCommands, LogNextCountsLinesNoLongerCaptured) {
    // Keeps the thousands of filler lines off the test's own output; the echo is turned on again
    // right after the loop.
    engine::Log::SetStderrEcho(false);
    for (int i = 0; i < 20100; ++i) engine::Log::Info("filler");
    engine::Log::SetStderrEcho(true);
    const Json all = Ok({{"cmd", "log"}, {"since", 0}});
    // Compared with the log's own count and not with 20100, because the log is shared by the
    // process and other tests may have written to it.
    EXPECT_EQ(all["next"], engine::Log::Count());
    // Shows that the filler really did overflow the capture; otherwise the rest of the test would
    // prove nothing.
    EXPECT_LT(all["lines"].size(), engine::Log::Count());
    engine::Log::Info("one more");
    const Json more = Ok({{"cmd", "log"}, {"since", all["next"]}});
    ASSERT_EQ(more["lines"].size(), 1u) << more.dump();
    EXPECT_EQ(more["lines"][0]["text"], "one more");
}

// Until an analytics service is wired in, none was sent; a bad index is
// still refused.
TEST_F(SceneCommands, EventsListNoneBeforeAnyServiceSendsThem) {
    EXPECT_EQ(Ok({{"cmd", "events"}, {"since", 0}}), (Json{{"ok", true}, {"events", Json::array()}, {"next", 0}}));
    EXPECT_NE(Error({{"cmd", "events"}, {"since", -1}}).find("since"), std::string::npos);
}

}  // namespace
}  // namespace app
