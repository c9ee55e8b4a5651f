#include <gtest/gtest.h>

#include "engine/anim/particle_effect.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

constexpr float kQuarter = 0.25f;  // exact in binary, so frame sums land on the duration

TEST(ParticleEffect, DeactivatesItsObjectWhenDoneAndPlaysAgainWhenReactivated) {
    World world;
    GameObject& object = world.CreateObject("Spark");
    auto& effect = object.AddComponent<ParticleEffect>();
    effect.duration = 0.5f;
    EXPECT_TRUE(effect.IsPlaying());

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        world.Step(kQuarter);
        EXPECT_TRUE(object.ActiveSelf());
        EXPECT_FLOAT_EQ(effect.Elapsed(), kQuarter);
        world.Step(kQuarter);
        EXPECT_FALSE(object.ActiveSelf());
        EXPECT_FALSE(effect.IsPlaying());
        world.Step(kQuarter);  // idle while pooled
        EXPECT_FLOAT_EQ(effect.Elapsed(), 0.5f);

        object.SetActive(true);  // taken from the pool again
        EXPECT_TRUE(effect.IsPlaying());
        EXPECT_FLOAT_EQ(effect.Elapsed(), 0.0f);
    }
}

TEST(ParticleEffect, PlaysOnRequestWhenNotOnEnableAndStopsAtOnce) {
    World world;
    GameObject& object = world.CreateObject("TNTEffect");
    object.SetActive(false);
    auto& effect = object.AddComponent<ParticleEffect>();
    effect.playOnEnable = false;
    effect.duration = 1.0f;
    object.SetActive(true);
    world.Step(kQuarter);
    EXPECT_FALSE(effect.IsPlaying());
    EXPECT_TRUE(object.ActiveSelf());

    effect.Play();
    world.Step(kQuarter);
    EXPECT_FLOAT_EQ(effect.Elapsed(), kQuarter);
    effect.Play();  // from the start again
    EXPECT_FLOAT_EQ(effect.Elapsed(), 0.0f);
    effect.Stop();
    EXPECT_FALSE(effect.IsPlaying());
    EXPECT_FALSE(object.ActiveSelf());

    // Deactivated from outside mid-play: it does not carry on when it comes back.
    object.SetActive(true);
    effect.Play();
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_FALSE(effect.IsPlaying());
}

}  // namespace
}  // namespace engine
