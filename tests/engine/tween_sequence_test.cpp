/*
 * Tests sequences, which place tweens, gaps and callbacks on one timeline and advance them
 * together. Track supplies linear tweens that write start and completion entries into a shared
 * journal, so tests check the order of events as well as the values. Several tests use one long
 * Step to cover many timeline events, where the order in which items are handled decides the
 * result. The rest cover ownership of nested tweens, refused edits, and ending a sequence early.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/tween/tweens.h"

namespace engine {
namespace {

struct SequenceTest : ::testing::Test {
    World world;
    std::vector<std::string> journal;

    // A linear tween of `value` that notes its start and completion.
    Tween Track(float& value, float end, float duration, std::string name) {
        // The getter runs when the tween reads its start value, so it doubles as the start marker
        // and notes the frame. The float is captured by reference and must outlive the tween,
        // while the name is copied into the callbacks.
        return Tweens::To<float>(
                   nullptr,
                   [this, &value, name] {
                       journal.push_back(name + ".start@" + std::to_string(world.Time().frameCount));
                       return value;
                   },
                   [&value](const float& v) { value = v; }, end, duration)
            .SetEase(Ease::Linear)
            .OnComplete([this, name] { journal.push_back(name + ".done"); });
    }
};

TEST_F(SequenceTest, AppendRunsInTurnAndJoinStartsTogether) {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    // A and b both start at 0, and c starts at 1.0, after the longer of the two. The total is 1.0
    // + 0.5 = 1.5.
    Sequence seq = Tweens::NewSequence()
                       .Append(Track(a, 1.0f, 0.5f, "a"))
                       .Join(Track(b, 2.0f, 1.0f, "b"))
                       .Append(Track(c, 4.0f, 0.5f, "c"));
    EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_EQ(c, 0.0f);
    world.Step(1.0f);
    EXPECT_FLOAT_EQ(c, 2.0f);  // appended after the longer joined one
    world.Step(0.25f);
    EXPECT_EQ(c, 4.0f);
    // The second Step runs from 0.25 to 1.25, so it finishes a and b before c reads its start, all
    // in frame 2.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.start@1", "b.start@1", "a.done", "b.done",
                                                 "c.start@2", "c.done"}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, InsertIntervalAndCallbacksLandOnTheTimeline) {
    float a = 0.0f;
    float b = 0.0f;
    bool ended = false;
    // A fills 0 to 0.5, the gap runs to 1.0 and the callback sits at 1.0. The inserted b covers
    // 0.25 to 0.75 and does not lengthen the total.
    Sequence seq = Tweens::NewSequence()
                       .Append(Track(a, 1.0f, 0.5f, "a"))
                       .AppendInterval(0.5f)
                       .AppendCallback([&] { journal.push_back("cb@" + std::to_string(a)); })
                       .Insert(0.25f, Track(b, 1.0f, 0.5f, "b"))
                       .OnComplete([&] { ended = true; });
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
    world.Step(0.5f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    world.Step(0.25f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_FALSE(ended);
    world.Step(0.25f);
    EXPECT_TRUE(ended);
    // The first Step ends at 0.5, yet a.done comes before b.start although b begins at 0.25.
    // Within a frame each item is advanced as far as it goes before the next one, so entries are
    // not sorted by time.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.start@1", "a.done", "b.start@1", "b.done",
                                                 "cb@1.000000"}));
}

TEST_F(SequenceTest, OneEaseMapsTheWholeTimeline) {
    float a = 0.0f;
    Tweens::NewSequence().Append(Track(a, 1.0f, 2.0f, "a")).SetEase(Ease::InQuad);
    world.Step(1.0f);
    // Halfway through, InQuad turns 0.5 into 0.25, which is 0.5 s on the 2 s timeline. The linear
    // tween inside stands at a quarter there.
    EXPECT_FLOAT_EQ(a, 0.25f);
}

TEST_F(SequenceTest, EndlessRestartReplaysNestedYoyosFromTheStart) {
    // The arrow swing: left and back, then right and back, over and over.
    float x = 0.0f;
    Sequence seq = Tweens::NewSequence()
                       .Append(Track(x, -220.0f, 0.8f, "left").SetLoops(2, LoopType::Yoyo))
                       .Append(Track(x, 220.0f, 0.8f, "right").SetLoops(2, LoopType::Yoyo))
                       .SetLoops(-1, LoopType::Restart);
    std::vector<float> seen;
    // One pass lasts 3.2 s, and the sample times are its turning points, the last two falling in
    // the second pass. The small margin in the loop keeps rounding in the summed time from causing
    // an extra step.
    for (float at : {0.8f, 1.6f, 2.4f, 3.2f, 4.0f, 4.8f}) {
        while (world.Time().time < at - 1e-4) world.Step(0.05f);
        seen.push_back(x);
    }
    const std::vector<float> expected{-220.0f, 0.0f, 220.0f, 0.0f, -220.0f, 0.0f};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-2f) << i;
    EXPECT_TRUE(seq.IsActive());
    // Each pass runs the nested completions again.
    world.Step(0.1f);
    // The left swing ends at 1.6 s and again at 4.8 s. The extra 0.1 s moves clearly past the
    // second end before counting.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "left.done"), 2);
}

TEST_F(SequenceTest, LaterTweenOfTheSameValueStartsFromWhereTheEarlierLeftIt) {
    // A flying piece grows, then shrinks half way through; one long frame covers both.
    float scale = 1.0f;
    Tweens::NewSequence()
        .Append(Track(scale, 1.3f, 0.5f, "grow"))
        .Insert(0.5f, Track(scale, 0.0f, 0.4f, "shrink"));
    world.Step(0.7f);
    // Shrink is 0.2 s into its 0.4 s, so it is halfway from 1.3 to 0. It has to read its start
    // after grow has written its end; starting from 1.0 would give 0.5.
    EXPECT_NEAR(scale, 1.3f * 0.5f, 1e-5f);
}

TEST_F(SequenceTest, NestedTweensBelongToTheSequence) {
    float a = 0.0f;
    Tween nested = Track(a, 1.0f, 1.0f, "a");
    Sequence seq = Tweens::NewSequence().Append(nested);
    // Only the sequence counts as active. The nested tween is advanced by its owner and not by the
    // system.
    EXPECT_EQ(world.System<TweenSystem>().ActiveCount(), 1u);
    seq.Pause();
    world.Step(0.5f);
    EXPECT_EQ(a, 0.0f);  // not advanced on its own

    // The number of lines is taken first, so the check below needs a new log line and not just a
    // matching older one.
    const std::size_t lines = Log::Count();
    nested.Kill();
    nested.Complete();
    EXPECT_TRUE(nested.IsActive());
    EXPECT_TRUE(Log::Contains("cannot be killed on its own"));
    EXPECT_GT(Log::Count(), lines);

    seq.Play();
    world.Step(0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    // Killing the owner ends the nested tween too, at 0.5 and without its completion.
    seq.Kill();
    EXPECT_FALSE(nested.IsActive());
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.done"), 0);
}

TEST_F(SequenceTest, RefusesTweensAlreadyRunningOrTakenAndEditsAfterItStarted) {
    float a = 0.0f;
    Tween running = Track(a, 1.0f, 1.0f, "running");
    world.Step(0.25f);
    Tween fresh = Track(a, 1.0f, 1.0f, "fresh");
    // The first tween has already advanced and is refused, while the fresh one is taken. That
    // makes the second sequence's request for it fail as well, leaving that sequence empty with
    // duration 0.
    Sequence first = Tweens::NewSequence().Append(running).Append(fresh);
    Sequence second = Tweens::NewSequence().Append(fresh);
    EXPECT_FLOAT_EQ(first.Duration(), 1.0f);  // only the fresh one went in
    EXPECT_FLOAT_EQ(second.Duration(), 0.0f);
    world.Step(0.25f);
    // The Step has started the sequence, so its timeline is fixed: the edit is logged and the
    // duration stays at 1.0.
    first.AppendInterval(5.0f);
    EXPECT_FLOAT_EQ(first.Duration(), 1.0f);
    EXPECT_TRUE(Log::Contains("Sequence already running"));
}

TEST_F(SequenceTest, CompleteRunsWhatIsLeftOfTheTimeline) {
    float a = 0.0f;
    float b = 0.0f;
    int ends = 0;
    Sequence seq = Tweens::NewSequence()
                       .Append(Track(a, 1.0f, 1.0f, "a"))
                       .Append(Track(b, 2.0f, 1.0f, "b"))
                       .OnComplete([&] { ++ends; });
    world.Step(0.5f);
    seq.Complete();
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 2.0f);
    EXPECT_EQ(ends, 1);
    // B starts and finishes inside Complete, so its start entry still carries frame 1.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.start@1", "a.done", "b.start@1", "b.done"}));
}

TEST_F(SequenceTest, NestedCompletionMayKillItsOwnSequence) {
    float a = 0.0f;
    float b = 0.0f;
    bool ended = false;
    // Declared before it is assigned so that the nested completion can capture it by reference.
    Sequence seq;
    seq = Tweens::NewSequence()
              .Append(Track(a, 1.0f, 0.5f, "a").OnComplete([&] { seq.Kill(); }))
              .Append(Track(b, 1.0f, 0.5f, "b"))
              .OnComplete([&] { ended = true; });
    // The kill arrives in the middle of this frame's pass over the items. The sequence must notice
    // it before going on to b, which therefore stays at 0.
    world.Step(1.0f);  // one frame runs past both items
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_FALSE(ended);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, DestroyedTargetOfANestedTweenEndsTheSequenceQuietly) {
    GameObject& unit = world.CreateObject("Unit");
    bool ended = false;
    Sequence seq = Tweens::NewSequence()
                       .Append(Tweens::MoveX(unit.GetTransform(), 1.0f, 1.0f))
                       .OnComplete([&] { ended = true; });
    world.Step(0.25f);
    // The nested tween works on the unit's transform, which goes away with the unit at the end of
    // the next frame. The sequence then ends as a whole, without its completion.
    world.Destroy(unit);
    world.Step(0.25f);
    world.Step(1.0f);
    EXPECT_FALSE(ended);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, YoyoSequencePlaysTheTimelineBackwards) {
    float a = 0.0f;
    float b = 0.0f;
    Tweens::NewSequence()
        .Append(Track(a, 1.0f, 1.0f, "a"))
        .Append(Track(b, 1.0f, 1.0f, "b"))
        .SetLoops(2, LoopType::Yoyo);
    // Two seconds go out and 0.5 s back, which puts the timeline at 1.5: a is still at its end and
    // b is halfway. One second later it stands at 0.5, with b back at its start and a halfway.
    world.Step(2.5f);  // half way back through b
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    world.Step(1.0f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(b, 0.0f);
    world.Step(0.5f);
    EXPECT_EQ(a, 0.0f);
    // Completions run only on the way out.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.done"), 1);
}

}  // namespace
}  // namespace engine
