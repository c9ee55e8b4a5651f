/*
 * Exercises how game objects are handed out and taken back by name. A poolable template gets a
 * pool of its own under "@Pool_Root": an instance in use leaves the pool's root, while idle ones
 * are switched off and sit under it. Other templates are plainly copied and destroyed. Releases
 * can be immediate or delayed, and the tests step the world to just before and just after a
 * deadline. The last tests cover the asset cache that the resource manager reads through.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/resource/resources.h"
#include "game/core/managers.h"
#include "game/core/resources.h"
#include "game_fixture.h"

namespace game {
namespace {

using testing_support::GameTest;

class PoolTest : public GameTest {
protected:
    // The build callbacks are left empty, so a Poolable component found on a Coin comes from the
    // poolable flag and not from the template's own set-up.
    PoolTest() {
        engine::Resources::RegisterTemplate({.name = "Coin", .poolable = true, .build = {}});
        engine::Resources::RegisterTemplate({.name = "Crate", .poolable = false, .build = {}});
    }

    // Idle instances of a pool, as found under its root.
    static std::vector<engine::GameObject*> Idle(const std::string& name) {
        std::vector<engine::GameObject*> idle;
        const Pool* pool = Managers::Pool().Find(name);
        // A pool exists from the first use of its template. Before that the list is empty too, so
        // an empty result alone does not prove that a pool ran dry.
        if (pool == nullptr) return idle;
        for (engine::Transform* child : pool->Root()->Children()) {
            idle.push_back(&child->GetGameObject());
        }
        return idle;
    }
};

TEST_F(PoolTest, FirstUseMakesFiveIdleAndHandsOneOut) {
    engine::GameObject* coin = Managers::Resource().Instantiate("Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->Name(), "Coin");
    EXPECT_TRUE(coin->ActiveInHierarchy());
    EXPECT_EQ(coin->GetTransform().Parent(), nullptr);
    EXPECT_TRUE(coin->GetComponent<Poolable>()->IsUsing());

    const Pool* pool = Managers::Pool().Find("Coin");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->Root()->GetGameObject().Name(), "Coin_Root");
    EXPECT_EQ(pool->Root()->Parent(), Managers::Pool().Root());
    EXPECT_EQ(Managers::Pool().Root()->GetGameObject().Name(), "@Pool_Root");
    const auto idle = Idle("Coin");
    ASSERT_EQ(idle.size(), 4u);
    for (engine::GameObject* instance : idle) {
        EXPECT_EQ(instance->Name(), "Coin");
        EXPECT_FALSE(instance->ActiveSelf());
    }
}

// The pool grows on demand: the first call makes five, the sixth finds none idle and makes one
// more. That extra instance is kept on return, which is why six are idle rather than five.
TEST_F(PoolTest, ASixthInstanceIsMadeAndAllSixComeBack) {
    std::vector<engine::GameObject*> out;
    for (int i = 0; i < 6; ++i) out.push_back(Managers::Resource().Instantiate("Coin"));
    EXPECT_TRUE(Idle("Coin").empty());
    for (engine::GameObject* coin : out) Managers::Resource().Destroy(coin);
    EXPECT_EQ(Idle("Coin").size(), 6u);
    EXPECT_EQ(Managers::Pool().Find("Coin")->IdleCount(), 6u);

    // Given back twice, it still sits in the pool once.
    Managers::Resource().Destroy(out[0]);
    EXPECT_EQ(Managers::Pool().Find("Coin")->IdleCount(), 6u);
}

TEST_F(PoolTest, TimedReturnAndAnEarlyReturnThatStopsTheTimer) {
    engine::GameObject* coin = Managers::Resource().Instantiate("Coin", glm::vec3(1, 2, 3), 1.5f);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->GetTransform().Position(), glm::vec3(1, 2, 3));
    // 1.4 s is 84 frames and 1.6 s is 96, on either side of the 90 frames that 1.5 s take, so
    // float rounding cannot tip the result.
    StepSeconds(1.4f);
    EXPECT_TRUE(coin->ActiveSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(coin->ActiveSelf());
    EXPECT_FALSE(coin->GetComponent<Poolable>()->IsUsing());

    // The return timer counts game time: at half speed 1.5 s take 3 s.
    world.Time().timeScale = 0.5f;
    engine::GameObject* slow = Managers::Resource().Instantiate("Coin", glm::vec3(0), 1.5f);
    // 2.9 s at half speed are 1.45 s of game time, and the next 0.2 s bring it to 1.55.
    StepSeconds(2.9f);
    EXPECT_TRUE(slow->ActiveSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(slow->ActiveSelf());
    world.Time().timeScale = 1.0f;

    // Back by hand at 0.5 s, out again at once: the old timer must not take it
    // back at 1.5 s.
    engine::GameObject* timed = Managers::Resource().Instantiate("Coin", glm::vec3(0), 1.5f);
    StepSeconds(0.5f);
    Managers::Resource().Destroy(timed);
    engine::GameObject* again = Managers::Resource().Instantiate("Coin");
    // The rest depends on getting the same instance back; with another one the old timer would
    // have nothing to disturb. After the next wait 2.5 s have passed since the first hand-out,
    // well past the old deadline.
    EXPECT_EQ(again, timed);
    StepSeconds(2.0f);
    EXPECT_TRUE(again->ActiveSelf());
    EXPECT_TRUE(again->GetComponent<Poolable>()->IsUsing());
}

TEST_F(PoolTest, UnpooledCopiesAndTheirDelayedDestroyOnTheRealClock) {
    engine::GameObject* crate = Managers::Resource().Instantiate("Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->Name(), "Crate");
    EXPECT_EQ(crate->GetComponent<Poolable>(), nullptr);
    EXPECT_EQ(Managers::Pool().Find("Crate"), nullptr);

    // The game is paused; the delay still runs out.
    world.Time().timeScale = 0.0f;
    // The reference turns false once the object is destroyed, so it can still be tested after the
    // crate is gone; the raw pointer cannot.
    engine::Ref<engine::GameObject> ref = crate;
    Managers::Resource().Destroy(crate, 0.5f);
    StepSeconds(0.4f);
    EXPECT_TRUE(ref);
    StepSeconds(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(PoolTest, ReleasesUnderAParentAndDelayedGiveBacks) {
    engine::GameObject& holder = world.CreateObject("Holder");
    engine::GameObject* coin = Managers::Resource().Instantiate("Coin", 0.5f, &holder.GetTransform());
    engine::Ref<engine::GameObject> crate = Managers::Resource().Instantiate("Crate", 0.5f, &holder.GetTransform());
    EXPECT_EQ(coin->GetTransform().Parent(), &holder.GetTransform());
    StepSeconds(0.6f);
    EXPECT_FALSE(coin->ActiveSelf());
    EXPECT_EQ(coin->GetTransform().Parent(), Managers::Pool().Find("Coin")->Root());
    EXPECT_FALSE(crate);

    // A pooled object given back later goes back to its pool, not away.
    engine::GameObject* late = Managers::Resource().Instantiate("Coin");
    Managers::Resource().Destroy(late, 0.25f);
    StepSeconds(0.2f);
    EXPECT_TRUE(late->ActiveSelf());
    StepSeconds(0.1f);
    EXPECT_FALSE(late->ActiveSelf());
    EXPECT_EQ(Managers::Pool().Find("Coin")->IdleCount(), 5u);
}

// The way back to a pool goes by the object's name. No pool is called Gold, so the coin is
// destroyed instead of returned, and the Coin pool stays one short with four idle.
TEST_F(PoolTest, ARenamedInstanceIsDestroyedWhenGivenBack) {
    engine::GameObject* coin = Managers::Resource().Instantiate("Coin");
    coin->SetName("Gold");
    engine::Ref<engine::GameObject> ref = coin;
    Managers::Resource().Destroy(coin);
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(Managers::Pool().Find("Coin")->IdleCount(), 4u);
}

TEST_F(PoolTest, AMissingTemplateIsLoggedAndGivesNothing) {
    EXPECT_EQ(Managers::Resource().Instantiate("NoSuchThing"), nullptr);
    EXPECT_EQ(Managers::Resource().Instantiate("NoSuchThing", glm::vec3(0), 1.0f), nullptr);
    EXPECT_EQ(CountLog("Failed to load prefab : NoSuchThing"), 2);
}

TEST_F(PoolTest, LoadCachesMissesAndTellsKindsApart) {
    ResourceManager& resources = Managers::Resource();
    // Measured against a starting value: two requests for the same missing path raise the count by
    // one, since the miss itself is remembered.
    const std::size_t before = engine::Resources::LoadCount();
    EXPECT_EQ(resources.Load<engine::TextAsset>("nowhere/at_all"), nullptr);
    EXPECT_EQ(resources.Load<engine::TextAsset>("nowhere/at_all"), nullptr);
    EXPECT_EQ(engine::Resources::LoadCount(), before + 1);
    // A path cached as one kind gives nothing when asked as another.
    ASSERT_NE(Managers::Resource().Load<engine::Template>("Crate"), nullptr);
    EXPECT_EQ(Managers::Resource().Load<engine::TextAsset>("Crate"), nullptr);
}

TEST_F(PoolTest, TheStoreIsTheOneCacheSoItsResetReachesTheGame) {
    struct Probe {
        int serial;
    };
    // Shared with the loader so that the count stays valid for as long as the loader remains
    // registered, which may be longer than this test.
    auto loads = std::make_shared<int>(0);
    engine::Resources::RegisterLoader<Probe>(
        [loads](const std::string&) { return std::make_shared<Probe>(Probe{++*loads}); });
    ResourceManager& resources = Managers::Resource();
    const std::shared_ptr<Probe> first = resources.Load<Probe>("probe");
    EXPECT_EQ(resources.Load<Probe>("probe"), first);
    EXPECT_EQ(*loads, 1);

    // A second copy kept by the game would hand out the stale asset here.
    engine::Resources::ClearCache();
    const std::shared_ptr<Probe> fresh = resources.Load<Probe>("probe");
    ASSERT_NE(fresh, nullptr);
    // first still holds the old asset, so its address cannot have been reused and the comparison
    // proves a new load.
    EXPECT_NE(fresh, first);
    EXPECT_EQ(fresh->serial, 2);
}

}  // namespace
}  // namespace game
