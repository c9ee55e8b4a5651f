/*
 * Checks the shared lookup helpers: the level tables and enum names in Define, the cache of waits,
 * and the search for child objects by name. The first two groups need no world and run as plain
 * tests, while the child search builds a small hierarchy in the game fixture's world.
 */
#include <gtest/gtest.h>

#include "game/core/define.h"
#include "game_fixture.h"

namespace game {
namespace {

using testing_support::GameTest;

TEST(Define, TablesPastTheirEndHoldTheLastEntry) {
    struct Case {
        int level;
        int price;
        int target;
    };
    // The price is already 400 at level 14, while the target still grows from 312 to 466 by level
    // 17. Level 40 gives the same pair as level 17.
    for (const Case& c : {Case{0, 50, 48}, Case{14, 400, 312}, Case{15, 400, 356},
                          Case{17, 400, 466}, Case{40, 400, 466}}) {
        EXPECT_EQ(Define::GetSpawnPrice(c.level), c.price) << c.level;
        EXPECT_EQ(Define::GetTargetSpawnCount(c.level), c.target) << c.level;
    }
    EXPECT_EQ(Define::GetWoodFillCount(9), 1000);
    EXPECT_EQ(Define::Name(Define::EffectType::FirstMergeEffect), "FirstMergeEffect");
    EXPECT_EQ(Define::Name(Define::Sound::Bgm), "Bgm");
}

TEST(Util, WaitGetCachesOneWaitPerExactDuration) {
    // Addresses are compared, not durations: the same length must return the very same object, and
    // another length a different one.
    const engine::WaitForSeconds& a = Util::WaitGet(0.6f);
    EXPECT_EQ(&a, &Util::WaitGet(0.6f));
    EXPECT_NE(&a, &Util::WaitGet(0.3f));
    EXPECT_FLOAT_EQ(Util::WaitGet(0.3f).Seconds(), 0.3f);
}

// An empty component that serves only to tell objects having the requested kind from those without
// it.
class Marker : public engine::Component {};

TEST_F(GameTest, FindChildWalksTheHierarchyAsAsked) {
    engine::GameObject& root = world.CreateObject("Root");
    root.AddComponent<Marker>();
    engine::GameObject& plain = world.CreateObject("Target", &root.GetTransform());
    engine::GameObject& holder = world.CreateObject("Holder", &root.GetTransform());
    engine::GameObject& deep = world.CreateObject("Target", &holder.GetTransform());
    Marker& deepMarker = deep.AddComponent<Marker>();
    // Switched off before the searches, so that the recursive one has to pass through an inactive
    // parent to reach the deeper "Target".
    holder.SetActive(false);

    // An empty name takes the first one, the object itself included.
    EXPECT_EQ(Util::FindChild<Marker>(&root, "", true), root.GetComponent<Marker>());
    // Recursive: inactive descendants count, objects without the kind do not.
    EXPECT_EQ(Util::FindChild<Marker>(&root, "Target", true), &deepMarker);
    // Direct children only: the plain "Target" has no Marker and is skipped.
    EXPECT_EQ(Util::FindChild<Marker>(&root, "Target", false), nullptr);
    // Without a component type the name alone decides, so the plain object that the typed search
    // passed over is found.
    EXPECT_EQ(Util::FindChild(&root, "Target", false), &plain);
    EXPECT_EQ(Util::FindChild(&holder, "Target", false), &deep);
    EXPECT_EQ(Util::FindChild(nullptr, "Target", true), nullptr);
}

}  // namespace
}  // namespace game
