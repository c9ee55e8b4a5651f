/*
 * Queues pointer events on a World's Input system, steps the world at 60 frames a second and
 * checks what is reported after each step. Frame condenses the pressed, held and released flags
 * into a short string, and StepFrames gathers one string per step, so a whole gesture compares as
 * a list. Queued events take effect when the world steps, so the tests read Input after stepping.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "engine/input/input.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
using Action = PointerEvent::Action;

// "P" pressed, "H" held, "R" released, "-" nothing; one letter set per frame.
std::string Frame(const Input& input) {
    // The letters are added in a fixed order, so the frame of a press, which is both pressed and
    // held, reads "PH".
    std::string state;
    if (input.Pressed()) state += "P";
    if (input.Held()) state += "H";
    if (input.Released()) state += "R";
    return state.empty() ? "-" : state;
}

// Steps before it reads, so the first entry already shows events queued before the call.
std::vector<std::string> StepFrames(World& world, int frames) {
    std::vector<std::string> states;
    for (int i = 0; i < frames; ++i) {
        world.Step(kFrame);
        states.push_back(Frame(world.System<Input>()));
    }
    return states;
}

TEST(InputPointer, QueuedTapSpreadsOverFramesAndMovesCoalesce) {
    World world;
    Input& input = world.System<Input>();
    input.Enqueue({Action::Move, {5, 5}});
    input.Enqueue({Action::Down, {10, 20}});
    input.Enqueue({Action::Move, {30, 40}});
    input.Enqueue({Action::Move, {50, 60}});
    input.Enqueue({Action::Up, {70, 80}});

    // This step takes the first move and the press, then stops: the later moves and the release
    // wait, or the position would be past (10, 20).
    world.Step(kFrame);
    EXPECT_EQ(Frame(input), "PH");
    EXPECT_EQ(input.Position(), glm::vec2(10, 20));

    world.Step(kFrame);  // both moves and the release
    EXPECT_EQ(Frame(input), "R");
    EXPECT_EQ(input.Position(), glm::vec2(70, 80));
    // The delta spans the whole frame, from (10, 20) to (70, 80), not just the last event's (20,
    // 20).
    EXPECT_EQ(input.Delta(), glm::vec2(60, 60));

    EXPECT_EQ(StepFrames(world, 1), (std::vector<std::string>{"-"}));
}

TEST(InputPointer, HoldsUntilReleasedAndIgnoresStrayUps) {
    World world;
    Input& input = world.System<Input>();
    input.Enqueue({Action::Up, {1, 1}});  // no press to end
    EXPECT_EQ(StepFrames(world, 1), (std::vector<std::string>{"-"}));

    input.Enqueue({Action::Down, {1, 1}});
    // The press shows for one frame; the hold goes on without further events.
    EXPECT_EQ(StepFrames(world, 3), (std::vector<std::string>{"PH", "H", "H"}));
    input.Enqueue({Action::Up, {1, 1}});
    EXPECT_EQ(StepFrames(world, 2), (std::vector<std::string>{"R", "-"}));
}

struct FingerCase {
    const char* name;
    bool multiTouch;
    std::vector<PointerEvent> events;
    std::vector<std::string> frames;
    glm::vec2 finalPosition;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const FingerCase& c, std::ostream* os) { *os << c.name; }

class InputFingers : public ::testing::TestWithParam<FingerCase> {};

TEST_P(InputFingers, OnlyThePointerFingerCounts) {
    const FingerCase& c = GetParam();
    World world;
    world.Time().multiTouchEnabled = c.multiTouch;
    Input& input = world.System<Input>();
    for (const PointerEvent& event : c.events) input.Enqueue(event);
    // The expected list also sets how many steps run.
    EXPECT_EQ(StepFrames(world, static_cast<int>(c.frames.size())), c.frames);
    EXPECT_EQ(input.Position(), c.finalPosition);
}

// The number after the position is the finger. In the last case finger 1 goes down, moves and
// lifts while finger 0 holds: none of that shows, and finger 0's release at (5, 5) gives the "R"
// of the second frame.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputFingers,
    ::testing::Values(
        FingerCase{"SecondFingerIgnoredWithoutMultiTouch",
                   false,
                   {{Action::Down, {0, 0}, 1}, {Action::Up, {0, 0}, 1}, {Action::Move, {9, 9}, 1}},
                   {"-"},
                   {0, 0}},
        FingerCase{"SecondFingerMayLeadWithMultiTouch",
                   true,
                   {{Action::Down, {3, 3}, 1}, {Action::Up, {4, 4}, 1}},
                   {"PH", "R"},
                   {4, 4}},
        FingerCase{"OtherFingersCannotEndAHold",
                   true,
                   {{Action::Down, {1, 1}, 0},
                    {Action::Down, {2, 2}, 1},
                    {Action::Move, {7, 7}, 1},
                    {Action::Up, {2, 2}, 1},
                    {Action::Up, {5, 5}, 0}},
                   {"PH", "R"},
                   {5, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
