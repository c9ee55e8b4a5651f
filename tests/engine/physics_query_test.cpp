/*
 * Builds small scenes of box colliders and checks what box overlaps, world bounds and raycasts
 * report about them. MakeBox sets the scenes up, and Names turns a query's result into a list of
 * names, so that content and order are compared together. Two tests change a scene step by step
 * and, after each change, compare the answers with bounds computed afresh from the transform, the
 * box's centre and its size. The raycast cases share one scene, which a case may alter before its
 * ray is cast.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/physics_system.h"

namespace engine {
namespace {

// The position is set after the parent is given and through SetPosition, so it is a world position
// even for a child; the size is in the box's own space and scales with its parents. The returned
// reference lets a caller go on to switch off or destroy the box in the same expression.
GameObject& MakeBox(World& world, const std::string& name, const glm::vec3& position,
                    int layer = 0, const glm::vec3& size = glm::vec3(1.0f),
                    Transform* parent = nullptr) {
    GameObject& object = world.CreateObject(name, parent);
    object.GetTransform().SetPosition(position);
    object.SetLayer(layer);
    object.AddComponent<BoxCollider>().SetSize(size);
    return object;
}

// Keeps the order of the query's result, since the tests check that order too.
std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
    std::vector<std::string> names;
    for (const Collider* collider : colliders) names.push_back(collider->GetGameObject().Name());
    return names;
}

// Creation order differs from scene order and from position: a parent made
// late, children reordered, and an object made inactive first that wakes last.
std::vector<std::string> OverlapOfShuffledScene() {
    // The world ends with this function, so names are returned rather than colliders, which would
    // dangle.
    World world;
    GameObject& sleeper = MakeBox(world, "Sleeper", {0, 0, 0.5f}, 8);
    sleeper.SetActive(false);
    GameObject& rack = world.CreateObject("Rack");
    MakeBox(world, "Far", {0, 0, 0.9f}, 8, glm::vec3(1.0f), &rack.GetTransform());
    MakeBox(world, "Near", {0, 0, -0.9f}, 8, glm::vec3(1.0f), &rack.GetTransform());
    MakeBox(world, "Root", {0, 0, 0}, 8);
    MakeBox(world, "OtherLayer", {0, 0, 0}, 7);
    // Child 1 is "Near", so the siblings now run Near, Far while they were created Far, Near. A
    // result that followed the scene tree would differ from the expected list.
    rack.GetTransform().GetChild(1)->SetAsFirstSibling();
    rack.GetTransform().SetAsLastSibling();
    sleeper.SetActive(true);
    // The query reaches from z = -1 to 1, so it meets the boxes at 0.9 and -0.9, whose near faces
    // lie at 0.4 and -0.4. The mask holds layer 8 alone and leaves out "OtherLayer" on 7.
    return Names(world.System<PhysicsSystem>().OverlapBox({0, 0, 0}, {0.1f, 1.0f, 1.0f}, 1u << 8));
}

TEST(PhysicsOverlap, ListsCollidersInCreationOrderForTheSameScene) {
    const std::vector<std::string> first = OverlapOfShuffledScene();
    EXPECT_EQ(first, (std::vector<std::string>{"Sleeper", "Far", "Near", "Root"}));
    // A second world built the same way must give the same order, so nothing that varies between
    // worlds, such as memory addresses, may decide it.
    EXPECT_EQ(OverlapOfShuffledScene(), first);
}

TEST(PhysicsOverlap, SkipsWhatIsOutsideOffOrGone) {
    World world;
    MakeBox(world, "Touching", {0, 0, 1.0f});  // its face meets the query's face
    MakeBox(world, "Beyond", {0, 0, 1.1f});
    MakeBox(world, "Inactive", {0, 0, 0}).SetActive(false);
    MakeBox(world, "Disabled", {0, 0, 0}).GetComponent<BoxCollider>()->SetEnabled(false);
    world.Destroy(MakeBox(world, "Destroyed", {0, 0, 0}));
    // At its first size the box spans x from 2.5 to 3.5 and misses the query; at width 5 it spans
    // 0.5 to 5.5 and touches the query's face. The new size must therefore count at once, without
    // a step.
    GameObject& wide = MakeBox(world, "Wide", {3, 0, 0});
    wide.GetComponent<BoxCollider>()->SetSize({5.0f, 1.0f, 1.0f});
    MakeBox(world, "OffLayer", {0, 0, 0}, 40);  // no mask holds a layer beyond 31

    EXPECT_EQ(Names(Physics::OverlapBox({0, 0, 0}, {0.5f, 0.5f, 0.5f})),
              (std::vector<std::string>{"Touching", "Wide"}));
    // The first query runs before any step, with the destroyed box already left out; a step must
    // not change the answer.
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(Names(Physics::OverlapBox({0, 0, 0}, {0.5f, 0.5f, 0.5f})),
              (std::vector<std::string>{"Touching", "Wide"}));
}

TEST(PhysicsBounds, FollowTheWholeTransformChain) {
    World world;
    GameObject& parent = world.CreateObject("Parent");
    parent.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    parent.GetTransform().SetEulerAngles({0.0f, 45.0f, 0.0f});
    parent.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    GameObject& child = world.CreateObject("Child", &parent.GetTransform());
    auto& box = child.AddComponent<BoxCollider>();
    box.SetCenter({0.0f, 1.0f, 0.0f});
    box.SetSize({1.0f, 1.0f, 1.0f});

    const Bounds bounds = box.WorldBounds();
    // Doubled, the square's half side is 1, so its corners lie sqrt(2) from the centre, and the
    // turn points them along x and z.
    const float half = std::sqrt(2.0f);  // a unit square turned 45 degrees, doubled
    EXPECT_NEAR(bounds.min.x, 10.0f - half, 1e-4f);
    EXPECT_NEAR(bounds.max.z, half, 1e-4f);
    // The box's centre at local y = 1 is doubled to 2, and its half height to 1, which gives 1 to
    // 3.
    EXPECT_NEAR(bounds.min.y, 1.0f, 1e-4f);
    EXPECT_NEAR(bounds.max.y, 3.0f, 1e-4f);
}

TEST(PhysicsBounds, FollowEveryChangeAfterTheyWereAskedFor) {
    World world;
    GameObject& holder = world.CreateObject("Holder");
    GameObject& top = world.CreateObject("Top");
    GameObject& parent = world.CreateObject("Parent", &top.GetTransform());
    GameObject& child = MakeBox(world, "Child", {0, 0, 0}, 0, glm::vec3(1.0f), &parent.GetTransform());
    auto& box = *child.GetComponent<BoxCollider>();
    // A box on the middle object, asked between changes, so that stamps up
    // the chain are fresh while the child's are not.
    auto& middle = parent.AddComponent<BoxCollider>();
    middle.SetCenter({0, 100, 0});  // out of the queries' way
    Transform& above = parent.GetTransform();
    Transform& self = child.GetTransform();
    // The changes add up: each starts from what the earlier ones left, so their order matters. The
    // last one needs the child to be under the holder already.
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"parent moved", [&] { above.SetPosition({5, 0, 0}); }},
        {"parent turned", [&] { above.SetEulerAngles({0, 30, 0}); }},
        {"parent scaled", [&] { above.SetLocalScale({2, 1, 3}); }},
        {"child moved", [&] { self.SetLocalPosition({0, 2, 0}); }},
        {"child turned", [&] { self.Rotate({45, 0, 0}); }},
        {"grandparent moved", [&] { top.GetTransform().SetPosition({0, 0, 3}); }},
        {"grandparent moved twice, the middle asked between", [&] {
             top.GetTransform().SetPosition({0, 4, 3});
             // Asking here brings the parent's own box up to date between the two moves, while the
             // child's has not been asked. The child must still notice that both moves happened.
             middle.WorldBounds();
             top.GetTransform().SetPosition({2, 4, 3});
         }},
        {"box centre", [&] { box.SetCenter({1, 0, 0}); }},
        {"box size", [&] { box.SetSize({4, 1, 1}); }},
        {"holder moved, then taken as parent", [&] {
             // The holder moves before the child joins it, so the child can learn of its place
             // only through the change of parent.
             holder.GetTransform().SetPosition({-20, 0, 0});
             self.SetParent(&holder.GetTransform(), false);
         }},
        {"new parent moved", [&] { holder.GetTransform().Translate({0, 0, 7}); }},
    };
    box.WorldBounds();
    for (const auto& [name, change] : changes) {
        // Asking before the change makes sure there is an earlier answer that could wrongly be
        // given again.
        const Bounds before = box.WorldBounds();
        middle.WorldBounds();
        change();
        // Worked out from the current matrix, centre and size, not through WorldBounds, so a stale
        // answer cannot hide on both sides. The comparison below is exact.
        const Bounds expected = Bounds::OfTransformedBox(self.LocalToWorld(), box.Center(), box.Size());
        const Bounds actual = box.WorldBounds();
        EXPECT_EQ(actual.min, expected.min) << name;
        EXPECT_EQ(actual.max, expected.max) << name;
        // Queries find it at its new place, not at its old one.
        EXPECT_EQ(Names(Physics::OverlapBox(expected.Center(), glm::vec3(0.01f))),
                  std::vector<std::string>{"Child"}) << name;
        // If the old and new bounds still overlap, the old centre may lie inside the moved box, so
        // the old place is checked only when they are apart. Moving the parent to x = 5 takes the
        // box from -0.5..0.5 to 4.5..5.5, and the check runs.
        if (!before.Intersects(expected)) {
            EXPECT_TRUE(Physics::OverlapBox(before.Center(), glm::vec3(0.01f)).empty()) << name;
        }
    }
}

// Box queries look only near the query; whatever changes between two of
// them (moves of a box or of its parent, new sizes, layers, activity, boxes
// made and destroyed), each must list what a test of every collider would.
TEST(PhysicsOverlap, AChangingSceneListsWhatATestOfEveryColliderWould) {
    World world;
    // The fixed seed repeats the same run with one build; the standard leaves the distributions'
    // exact results to the library, so another may draw other scenes.
    std::mt19937 random(11);
    auto uniform = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
    // Both ends of the distribution are included, hence count - 1. The count must not be zero, or
    // it would wrap round to a huge range.
    auto pick = [&](std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(random); };
    std::vector<Ref<GameObject>> rows;
    for (int i = 0; i < 4; ++i) {
        GameObject& row = world.CreateObject("Row" + std::to_string(i));
        row.GetTransform().SetPosition({0, 0, 10.0f * static_cast<float>(i)});
        rows.emplace_back(row);
    }
    // Boxes are appended as they are made and stay listed after they are destroyed, when their Ref
    // gives null. The list is thus in creation order, the order the queries must keep.
    std::vector<Ref<GameObject>> boxes;
    int made = 0;
    auto make = [&] {
        // About one box in three has no parent; the others hang under a random row and move with
        // it.
        Transform* parent = pick(3) == 0 ? nullptr : &rows[pick(rows.size())]->GetTransform();
        GameObject& box = MakeBox(world, "B" + std::to_string(made++), {uniform(-3, 3), 0, uniform(0, 40)},
                                  static_cast<int>(pick(3)), glm::vec3(uniform(0.2f, 2.0f)), parent);
        boxes.emplace_back(box);
    };
    for (int i = 0; i < 60; ++i) make();

    for (int round = 0; round < 300; ++round) {
        // Null once the box is gone; most cases then change nothing, and the query below still
        // runs.
        GameObject* box = boxes[pick(boxes.size())].Get();
        switch (pick(8)) {
            case 0: if (box) box->GetTransform().Translate({0, 0, uniform(-2, 2)}); break;
            case 1: rows[pick(rows.size())]->GetTransform().Translate({uniform(-1, 1), 0, uniform(-3, 3)}); break;
            // Up to 6 across, while boxes are made at most 2 across, so a search that relied on
            // the old sizes would miss some.
            case 2: if (box) box->GetComponent<BoxCollider>()->SetSize({uniform(0.1f, 6.0f), 1, uniform(0.1f, 6.0f)}); break;
            case 3: if (box) box->SetLayer(static_cast<int>(pick(3))); break;
            case 4: if (box) box->SetActive(!box->ActiveSelf()); break;
            case 5: if (box) world.Destroy(*box); break;
            case 6: make(); break;
            default: if (box) box->GetTransform().SetParent(&rows[pick(rows.size())]->GetTransform()); break;
        }
        // Stepping every fifth round leaves most queries to face changes, destruction included,
        // that no step has followed yet.
        if (round % 5 == 0) world.Step(1.0f / 60.0f);
        const glm::vec3 center{uniform(-3, 3), 0, uniform(-5, 45)};
        const glm::vec3 half{uniform(0.1f, 2.0f), 1, uniform(0.1f, 4.0f)};
        // Gives 1 to 7, which is every non-empty mix of layers 0, 1 and 2, the layers the boxes
        // use.
        const LayerMask mask = static_cast<LayerMask>(pick(7) + 1);
        std::vector<std::string> expected;
        const Bounds query = Bounds::FromCenter(center, half);
        for (const Ref<GameObject>& ref : boxes) {
            const GameObject* object = ref.Get();
            if (object == nullptr) continue;
            const BoxCollider* collider = object->GetComponent<BoxCollider>();
            // A destroyed box may still be reachable here before the next step, so being live is
            // checked as well as being there.
            if (collider == nullptr || !collider->IsLive() || !InLayerMask(object->Layer(), mask)) continue;
            if (Bounds::OfTransformedBox(object->GetTransform().LocalToWorld(), collider->Center(), collider->Size())
                    .Intersects(query)) {
                expected.push_back(object->Name());
            }
        }
        // Stops at the first round that differs, as later rounds build on the same scene.
        ASSERT_EQ(Names(Physics::OverlapBox(center, half, mask)), expected) << "round " << round;
    }
}

struct RayCase {
    const char* name;
    // Runs after the three shared boxes are made; empty when the case needs no change.
    std::function<void(World&)> change;
    glm::vec3 origin;
    glm::vec3 direction;
    float maxDistance;
    LayerMask mask;
    const char* expected;  // empty: no hit
    // Measured in world units from the origin, whatever the direction's length; not read when no
    // hit is expected.
    float distance;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }

class PhysicsRaycast : public testing::TestWithParam<RayCase> {};

// Along +z: "Near" at z = 5 on layer 0, "Far" at z = 10 on layer 6, "Hidden"
// at z = 3 on the ignore-raycast layer.
TEST_P(PhysicsRaycast, HitsTheNearestColliderItMaySee) {
    const RayCase& c = GetParam();
    World world;
    MakeBox(world, "Near", {0, 0, 5});
    MakeBox(world, "Far", {0, 0, 10}, 6);
    MakeBox(world, "Hidden", {0, 0, 3}, kIgnoreRaycastLayer);
    // Calling an empty std::function would throw, so it is tested first.
    if (c.change) c.change(world);

    const auto hit = Physics::Raycast(c.origin, c.direction, c.maxDistance, c.mask);
    if (std::string(c.expected).empty()) {
        // The name is streamed only if the check fails, when there is a hit to read it from.
        EXPECT_FALSE(hit.has_value()) << hit->collider->GetGameObject().Name();
        return;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->GetGameObject().Name(), c.expected);
    EXPECT_FLOAT_EQ(hit->distance, c.distance);
    // The direction is normalised first: with (0, 0, 7) and distance 9.5 the point is at z = 9.5,
    // not 66.5.
    const glm::vec3 expectedPoint = c.origin + glm::normalize(c.direction) * c.distance;
    EXPECT_NEAR(glm::distance(hit->point, expectedPoint), 0.0f, 1e-5f);
}

void Deactivate(World& world, const char* name) { world.Find(name)->SetActive(false); }

// Boxes are one unit wide, so a ray from the origin meets each half a unit before its centre:
// Hidden at 2.5, Near at 4.5, Far at 9.5. From z = 5, inside Near, Far is 4.5 away and Near itself
// is not reported. Twin spans x from -0.2 to 0.8, so the ray meets it at 4.5 as well, and Near
// wins as the older. Straight down from y = 10, Near's top at 0.5 is 9.5 away.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsRaycast,
    testing::Values(
        RayCase{"DefaultMaskSkipsIgnoreRaycast", {}, {0, 0, 0}, {0, 0, 1}, 20, kDefaultRaycastLayers, "Near", 4.5f},
        RayCase{"AllLayersSeeIgnoreRaycast", {}, {0, 0, 0}, {0, 0, 1}, 20, kAllLayers, "Hidden", 2.5f},
        RayCase{"MaskPassesOverNearer", {}, {0, 0, 0}, {0, 0, 1}, 20, 1u << 6, "Far", 9.5f},
        RayCase{"UnnormalisedDirection", {}, {0, 0, 0}, {0, 0, 7}, 20, 1u << 6, "Far", 9.5f},
        RayCase{"TooShort", {}, {0, 0, 0}, {0, 0, 1}, 4.4f, kDefaultRaycastLayers, "", 0},
        RayCase{"ExactlyLongEnough", {}, {0, 0, 0}, {0, 0, 1}, 4.5f, kDefaultRaycastLayers, "Near", 4.5f},
        RayCase{"PointingAway", {}, {0, 0, 0}, {0, 0, -1}, 20, kAllLayers, "", 0},
        RayCase{"ZeroDirection", {}, {0, 0, 0}, {0, 0, 0}, 20, kAllLayers, "", 0},
        RayCase{"InactiveNearerIsPassed",
                [](World& w) { Deactivate(w, "Near"); }, {0, 0, 0}, {0, 0, 1}, 20, kDefaultRaycastLayers, "Far", 9.5f},
        RayCase{"DisabledNearerIsPassed",
                [](World& w) { w.Find("Near")->GetComponent<BoxCollider>()->SetEnabled(false); },
                {0, 0, 0}, {0, 0, 1}, 20, kDefaultRaycastLayers, "Far", 9.5f},
        RayCase{"StartingInsideSeesOnlyWhatLiesAhead", {}, {0, 0, 5}, {0, 0, 1}, 20, kAllLayers, "Far", 4.5f},
        RayCase{"EqualDistanceGoesToTheOlder",
                [](World& w) { MakeBox(w, "Twin", {0.3f, 0, 5}); }, {0, 0, 0}, {0, 0, 1}, 20,
                kDefaultRaycastLayers, "Near", 4.5f},
        RayCase{"StraightDown", {}, {0, 10, 5}, {0, -1, 0}, 20, kDefaultRaycastLayers, "Near", 9.5f}),
    [](const testing::TestParamInfo<RayCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
