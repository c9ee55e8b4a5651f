/*
 * Runs transform tweens in a bare World and checks where they leave a Transform. The fixture
 * supplies one object; a test sets its starting pose, creates tweens through Tweens, then moves
 * time on with World::Step and compares the pose. Nothing changes between steps, so the step
 * lengths decide which moment of a tween is seen. Rotations are compared by angle with a small
 * tolerance, while end positions and scales are compared exactly.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/tween/tweens.h"

namespace engine {
namespace {

// Orientations compare by the angle between them, whatever the Euler spelling.
float DegreesBetween(const glm::quat& a, const glm::quat& b) {
    // A quaternion and its negative are the same orientation, hence the abs. Rounding can push the
    // dot product slightly above 1, where acos gives NaN, so it is capped.
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
}

// The references are bound from world while the members initialise, so world has to stay declared
// first.
struct TransformTweenTest : ::testing::Test {
    World world;
    GameObject& object = world.CreateObject("Piece");
    Transform& tr = object.GetTransform();
};

TEST_F(TransformTweenTest, RotationModesTurnTheirOwnWay) {
    struct Case {
        const char* name;
        glm::vec3 startEuler;
        glm::vec3 endEuler;
        RotateMode mode;
        int loops;
        LoopType loopType;
        glm::quat halfway;  // at half the whole run
        glm::quat final;
    };
    const auto e = [](float x, float y, float z) { return QuatFromEuler({x, y, z}); };
    const Case cases[] = {
        {"fast takes the short way round", {0, 0, 0}, {0, 0, 270}, RotateMode::Fast, 1,
         LoopType::Restart, e(0, 0, -45), e(0, 0, -90)},
        {"beyond 360 runs the whole turn", {0, 0, 0}, {0, 360, 0}, RotateMode::FastBeyond360, 1,
         LoopType::Restart, e(0, 180, 0), e(0, 0, 0)},
        {"axis add turns about the own axes", {0, 0, 90}, {0, 90, 0}, RotateMode::LocalAxisAdd, 1,
         LoopType::Restart, e(0, 0, 90) * e(0, 45, 0), e(0, 0, 90) * e(0, 90, 0)},
        {"incremental spin continues each loop", {0, 0, 0}, {0, 90, 0}, RotateMode::LocalAxisAdd,
         5, LoopType::Incremental, e(0, 225, 0), e(0, 450, 0)},
        {"yo-yo wiggle comes back", {0, 0, 0}, {0, 0, 40}, RotateMode::Fast, 2, LoopType::Yoyo,
         e(0, 0, 40), e(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one Transform, so the turn left by the previous case is overwritten
        // before the new tween is made.
        tr.SetLocalEulerAngles(c.startEuler);
        Tween tween = Tweens::LocalRotate(tr, c.endEuler, 1.0f, c.mode)
                          .SetEase(Ease::Linear)
                          .SetLoops(c.loops, c.loopType);
        // One loop lasts a second, so half the run is loops / 2 seconds. Five incremental loops of
        // 90 degrees are seen at 2.5 s, at 2.5 * 90 = 225; the two yo-yo loops are seen at 1 s,
        // right at the turning point of 40.
        const float half = static_cast<float>(c.loops) / 2.0f;
        world.Step(half);
        EXPECT_LT(DegreesBetween(tr.LocalRotation(), c.halfway), 0.05f);
        world.Step(half);
        EXPECT_LT(DegreesBetween(tr.LocalRotation(), c.final), 0.05f);
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TransformTweenTest, WorldRotationIsRelativeToNoParent) {
    GameObject& parent = world.CreateObject("Parent");
    parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
    tr.SetParent(&parent.GetTransform(), false);
    // The parent is turned 90 degrees about y, so a tween that wrote its target as a local
    // rotation would miss the world rotation checked below.
    Tweens::Rotate(tr, {0, 0, 30}, 0.5f);
    world.Step(0.5f);
    EXPECT_LT(DegreesBetween(tr.Rotation(), QuatFromEuler({0, 0, 30})), 0.05f);
}

TEST_F(TransformTweenTest, MovesSetWorldOrLocalAndSingleAxesLeaveTheOthers) {
    GameObject& parent = world.CreateObject("Parent");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    tr.SetParent(&parent.GetTransform(), false);
    tr.SetLocalPosition({1, 2, 3});

    // Both tweens run at once on the same Transform. Each must write its own axis alone, or it
    // would undo the other; y has no tween and stays 2.
    Tweens::MoveX(tr, 0.0f, 0.5f);          // world x 11 -> 0
    Tweens::LocalMoveZ(tr, 5.0f, 0.5f);     // local z 3 -> 5
    world.Step(0.5f);
    EXPECT_EQ(tr.Position(), glm::vec3(0, 2, 5));

    // Local zero is the parent's own position, so the world x ends at 10.
    Tweens::LocalMove(tr, {0, 0, 0}, 0.5f);
    world.Step(0.5f);
    EXPECT_EQ(tr.Position(), glm::vec3(10, 0, 0));
}

TEST_F(TransformTweenTest, HitShakeOfTwoYoyoLoopsRestsExactlyWhereItStarted) {
    tr.SetLocalPosition({0.3f, 0.0f, 7.1f});
    Tweens::LocalMoveZ(tr, 7.16f, 0.05f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    // Two loops of 0.05 s take 0.1 s and ten frames last about 0.167 s, so the shake is over
    // before the exact comparison.
    for (int i = 0; i < 10; ++i) world.Step(1.0f / 60.0f);
    EXPECT_EQ(tr.LocalPosition(), glm::vec3(0.3f, 0.0f, 7.1f));
}

TEST_F(TransformTweenTest, ScalesUniformlyOrOnOneAxis) {
    tr.SetLocalScale(glm::vec3(0.0f));
    Tweens::Scale(tr, 1.0f, 0.3f).SetEase(Ease::OutBack);
    world.Step(0.15f);
    EXPECT_GT(tr.LocalScale().x, 1.0f);  // the pop-up overshoots on the way
    world.Step(0.15f);
    EXPECT_EQ(tr.LocalScale(), glm::vec3(1.0f));

    Tweens::ScaleX(tr, 0.0f, 0.5f);
    world.Step(0.5f);
    EXPECT_EQ(tr.LocalScale(), glm::vec3(0.0f, 1.0f, 1.0f));
}

TEST_F(TransformTweenTest, JumpHopsAboveTheLineAndLandsOnTheEnd) {
    tr.SetPosition({0, 1, 0});
    // Two hops in one second take 0.5 s each. At 0.25 s the first is at its top: y = 1 + 4 = 5,
    // with a quarter of the way done, z = -16 / 4 = -4.
    Tweens::Jump(tr, {0, 1, -16}, 4.0f, 2, 1.0f).SetEase(Ease::Linear);
    world.Step(0.25f);  // top of the first hop
    EXPECT_NEAR(tr.Position().y, 5.0f, 1e-4f);
    EXPECT_NEAR(tr.Position().z, -4.0f, 1e-4f);
    world.Step(0.25f);  // between the hops
    EXPECT_NEAR(tr.Position().y, 1.0f, 1e-4f);
    world.Step(0.5f);
    EXPECT_EQ(tr.Position(), glm::vec3(0, 1, -16));
}

}  // namespace
}  // namespace engine
