/*
 * Drives small worlds by hand, one Step per frame, and checks the order of component callbacks,
 * the lifetime of objects and references, lookups, and transform arithmetic. Probe components
 * write each callback into a journal that the test compares as a whole, so a missing, extra or
 * misplaced call fails. Waking and disabling happen inside the call that causes them, while Start,
 * the updates and the actual destruction wait for Step. The transform tests read poses between
 * changes, so that stale kept values would show.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/world.h"

namespace engine {
namespace {

// Records every lifecycle call into a shared journal.
class Probe : public Component {
public:
    // The journal is held by reference and must outlive the component. The tests declare it before
    // the World, so the World is destroyed first and callbacks during its teardown still have
    // somewhere to write.
    explicit Probe(std::vector<std::string>& journal, std::string tag = "p")
        : _journal(journal), _tag(std::move(tag)) {}

protected:
    void Awake() override { _journal.push_back(_tag + ".Awake"); }
    void OnEnable() override { _journal.push_back(_tag + ".OnEnable"); }
    void Start() override { _journal.push_back(_tag + ".Start"); }
    void Update() override { _journal.push_back(_tag + ".Update"); }
    void OnDisable() override { _journal.push_back(_tag + ".OnDisable"); }
    void OnDestroy() override { _journal.push_back(_tag + ".OnDestroy"); }

private:
    std::vector<std::string>& _journal;
    std::string _tag;
};

constexpr float kFrame = 1.0f / 60.0f;

TEST(Scene, LifecycleRunsInOrderAcrossFrames) {
    std::vector<std::string> journal;
    World world;
    GameObject& object = world.CreateObject("A");
    object.AddComponent<Probe>(journal);
    // Adding a component to an active object wakes and enables it before AddComponent returns.
    // Start waits for the first step.
    EXPECT_EQ(journal, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));

    world.Step(kFrame);
    world.Step(kFrame);
    // OnDisable comes from this call. The destruction that follows must not send it a second time,
    // and the third step adds no Update.
    object.SetActive(false);
    world.Destroy(object);
    world.Step(kFrame);
    EXPECT_EQ(journal, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update",
                                                 "p.Update", "p.OnDisable", "p.OnDestroy"}));
}

// Components that each override one frame step, at some access, in their own
// class or in a base; the world decides from the class which ones it steps.
class Noting : public Component {
public:
    // Set right after AddComponent, which is early enough because the overrides below run only
    // during a step.
    std::vector<std::string>* journal = nullptr;
};
class StartsPrivately final : public Noting {
    void Start() override { journal->push_back("start"); }
};
class UpdatesPublicly final : public Noting {
public:
    void Update() override { journal->push_back("update"); }
};
// The override sits in a base class at protected access, so the world has to notice it for
// LateInherited, which declares nothing itself.
class LateInBase : public Noting {
protected:
    void LateUpdate() override { journal->push_back("late"); }
};
class LateInherited final : public LateInBase {};
// Overrides no frame step and so must leave no trace in the journal.
class Passive final : public Noting {};

TEST(Scene, AnyOverriddenFrameStepIsSteppedInAttachOrder) {
    std::vector<std::string> journal;
    World world;
    GameObject& object = world.CreateObject("A");
    object.AddComponent<LateInherited>().journal = &journal;
    object.AddComponent<Passive>().journal = &journal;
    object.AddComponent<UpdatesPublicly>().journal = &journal;
    world.CreateObject("B").AddComponent<StartsPrivately>().journal = &journal;
    world.Step(kFrame);
    world.Step(kFrame);
    // Steps run phase by phase over the whole world: Start on the later object B comes before the
    // update on A, and the update comes before the late one although LateInherited was attached
    // first. The second frame has no start.
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "update", "late", "update", "late"}));
}

TEST(Scene, InactiveObjectWakesOnFirstActivation) {
    std::vector<std::string> journal;
    World world;
    GameObject& parent = world.CreateObject("Parent");
    parent.SetActive(false);
    GameObject& child = world.CreateObject("Child", &parent.GetTransform());
    child.AddComponent<Probe>(journal);
    // A step alone must not wake a component whose parent is inactive, even though the child
    // itself was never switched off.
    world.Step(kFrame);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child.ActiveInHierarchy());

    // Activation wakes the child at once. No step is needed between this and the check.
    parent.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
}

// Within the scope, objects can be built and linked without any callback seeing them half
// finished. At its end the root is woken and enabled completely before the child's turn comes.
TEST(Scene, ConstructionScopeWakesTheWholeTemplateAtTheEnd) {
    std::vector<std::string> journal;
    World world;
    {
        World::ConstructionScope scope(world);
        GameObject& root = world.CreateObject("Root");
        root.AddComponent<Probe>(journal, "root");
        GameObject& child = world.CreateObject("Child", &root.GetTransform());
        child.AddComponent<Probe>(journal, "child");
        EXPECT_TRUE(journal.empty());
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"root.Awake", "root.OnEnable", "child.Awake",
                                                 "child.OnEnable"}));
}

TEST(Scene, DisablingAComponentSendsDisableAndSkipsUpdates) {
    std::vector<std::string> journal;
    World world;
    auto& probe = world.CreateObject("A").AddComponent<Probe>(journal);
    // Disabled before its first frame, the component has not started yet. The step skips Start as
    // well as Update, and both run in the first frame after it is enabled again.
    probe.SetEnabled(false);
    world.Step(kFrame);
    probe.SetEnabled(true);
    world.Step(kFrame);
    EXPECT_EQ(journal, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.OnDisable",
                                                 "p.OnEnable", "p.Start", "p.Update"}));
}

TEST(Scene, ReferenceReadsAsNothingOnlyAfterTheEndOfTheFrame) {
    World world;
    GameObject& object = world.CreateObject("Doomed");
    GameObject& child = world.CreateObject("Child", &object.GetTransform());
    Ref<GameObject> ref = &object;
    Ref<Transform> childRef = &child.GetTransform();
    // Destroy only marks the object. References keep working until the end of the step, so code
    // later in the same frame can still read it.
    world.Destroy(object);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(ref->IsDestroyPending());
    world.Step(kFrame);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
    // The child was never passed to Destroy: it goes with its parent, and so does its transform.
    EXPECT_FALSE(childRef);

    // The freed slot is reused; the old reference must not see the newcomer.
    GameObject& newcomer = world.CreateObject("Newcomer");
    EXPECT_FALSE(ref);
    EXPECT_EQ(Ref<GameObject>(&newcomer)->Name(), "Newcomer");
}

TEST(Scene, DestroyedComponentLeavesItsObject) {
    std::vector<std::string> journal;
    World world;
    GameObject& object = world.CreateObject("A");
    auto& probe = object.AddComponent<Probe>(journal);
    Ref<Probe> ref = &probe;
    world.Destroy(probe);
    // The object stops offering the component at once, although the component itself lives until
    // the step ends.
    EXPECT_EQ(object.GetComponent<Probe>(), nullptr);
    world.Step(kFrame);
    EXPECT_FALSE(ref);
    // What remains is the transform that every object has.
    EXPECT_EQ(object.Components().size(), 1u);
    EXPECT_EQ(journal.back(), "p.OnDestroy");
}

TEST(Scene, SceneLoadKeepsOnlyPersistentObjects) {
    World world("First");
    GameObject& kept = world.CreateObject("@Kept");
    world.DontDestroyOnLoad(kept);
    // Not marked as persistent, so the scene change has to take it.
    Ref<GameObject> dropped = &world.CreateObject("Dropped");
    world.LoadScene("Game");
    world.Step(kFrame);
    EXPECT_FALSE(dropped);
    // The same address, so the object itself was carried over and not recreated.
    EXPECT_EQ(world.Find("@Kept"), &kept);
    EXPECT_EQ(world.SceneName(), "Game");
}

TEST(Scene, FindsComponentsInSceneOrderAndChildrenByName) {
    std::vector<std::string> journal;
    World world;
    GameObject& a = world.CreateObject("A");
    GameObject& b = world.CreateObject("B", &a.GetTransform());
    GameObject& c = world.CreateObject("C");
    GameObject& hidden = world.CreateObject("Hidden", &b.GetTransform());
    hidden.SetActive(false);
    // Attached in the order c, b, h on purpose: the results must follow the hierarchy, not the
    // order of attaching.
    auto& pc = c.AddComponent<Probe>(journal, "c");
    auto& pb = b.AddComponent<Probe>(journal, "b");
    auto& ph = hidden.AddComponent<Probe>(journal, "h");

    // The order is depth first, A, B, Hidden, C. Inactive objects are left out unless the argument
    // asks for them.
    EXPECT_EQ(world.FindObjectsOfType<Probe>(), (std::vector<Probe*>{&pb, &pc}));
    EXPECT_EQ(world.FindObjectsOfType<Probe>(true), (std::vector<Probe*>{&pb, &ph, &pc}));
    // A has no Probe of its own, so the search goes down and meets the one on B before the one on
    // Hidden.
    EXPECT_EQ(a.GetComponentInChildren<Probe>(true), &pb);
    EXPECT_EQ(a.GetTransform().Find("B"), &b.GetTransform());
    EXPECT_EQ(a.GetTransform().Find("Hidden"), nullptr);  // direct children only
    EXPECT_EQ(&a.GetOrAddComponent<Transform>(), &a.GetTransform());
}

TEST(Transform, ReparentingKeepsOrResetsTheWorldPose) {
    World world;
    GameObject& parent = world.CreateObject("Parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});

    GameObject& kept = world.CreateObject("Kept");
    kept.GetTransform().SetPosition({1, 2, 3});
    // With true, the local pose is recomputed so that the object stays where it was in the world.
    kept.GetTransform().SetParent(&parent.GetTransform(), true);
    const glm::vec3 stayed = kept.GetTransform().Position();
    EXPECT_NEAR(stayed.x, 1, 1e-4);
    EXPECT_NEAR(stayed.y, 2, 1e-4);
    EXPECT_NEAR(stayed.z, 3, 1e-4);

    GameObject& local = world.CreateObject("Local");
    local.GetTransform().SetLocalPosition({1, 0, 0});
    // With false, the local values are kept and the world pose changes: (1,0,0) doubled is
    // (2,0,0), turned 90 degrees about y it is (0,0,-2), and the parent's position makes it
    // (10,0,-2).
    local.GetTransform().SetParent(&parent.GetTransform(), false);
    EXPECT_EQ(local.GetTransform().LocalPosition(), glm::vec3(1, 0, 0));
    const glm::vec3 moved = local.GetTransform().Position();  // turned 90 about y, doubled
    EXPECT_NEAR(moved.x, 10, 1e-4);
    EXPECT_NEAR(moved.z, -2, 1e-4);

    EXPECT_FALSE(parent.GetTransform().SetParent(&kept.GetTransform()));  // no cycles
}

// World matrices are kept between reads: each change above a transform,
// made after its pose was read, must still reach it.
TEST(Transform, KeptWorldPoseFollowsEveryChangeAbove) {
    World world;
    GameObject& top = world.CreateObject("Top");
    GameObject& middle = world.CreateObject("Middle", &top.GetTransform());
    GameObject& leaf = world.CreateObject("Leaf", &middle.GetTransform());
    GameObject& elsewhere = world.CreateObject("Elsewhere");
    elsewhere.GetTransform().SetPosition({0, 100, 0});
    leaf.GetTransform().SetLocalPosition({1, 0, 0});
    Transform& t = leaf.GetTransform();

    // The cases build on each other and must stay in this order. Placing the leaf at the world
    // origin leaves it -2.5 along x from the middle, before the top's scale of 2. When the middle
    // moves to local x 1, it sits at 5 + 2 = 7 and the leaf at 7 - 5 = 2. Under the unscaled new
    // parent this becomes 1 - 2.5 = -1.5.
    const struct {
        const char* change;
        std::function<void()> make;
        glm::vec3 expected;
    } cases[] = {
        {"top moves", [&] { top.GetTransform().SetPosition({5, 0, 0}); }, {6, 0, 0}},
        {"middle turns", [&] { middle.GetTransform().SetLocalEulerAngles({0, 90, 0}); }, {5, 0, -1}},
        {"top scales", [&] { top.GetTransform().SetLocalScale({2, 2, 2}); }, {5, 0, -2}},
        {"leaf placed in world space", [&] { t.SetPosition({0, 0, 0}); }, {0, 0, 0}},
        {"middle moves again", [&] { middle.GetTransform().SetLocalPosition({1, 0, 0}); }, {2, 0, 0}},
        {"middle changes parent, keeping its local pose",
         [&] { middle.GetTransform().SetParent(&elsewhere.GetTransform(), false); }, {-1.5, 100, 0}},
        {"its new parent moves", [&] { elsewhere.GetTransform().SetPosition({0, 0, 0}); }, {-1.5, 0, 0}},
    };
    // The reads before each change fill the kept matrices, so a change that fails to invalidate
    // them gives the old pose.
    for (const auto& c : cases) {
        (void)t.Position();
        (void)t.LocalToWorld();
        (void)middle.GetTransform().WorldToLocal();
        c.make();
        const glm::vec3 at = t.Position();
        EXPECT_NEAR(at.x, c.expected.x, 1e-4) << c.change;
        EXPECT_NEAR(at.y, c.expected.y, 1e-4) << c.change;
        EXPECT_NEAR(at.z, c.expected.z, 1e-4) << c.change;
        // The last column of the matrix is its translation, which has to agree with Position.
        EXPECT_NEAR(glm::vec3(t.LocalToWorld()[3]).x, c.expected.x, 1e-4) << c.change;
    }

    // Writing the values already there is no change: caches keyed on the
    // stamp stay valid.
    const std::uint64_t stamp = t.WorldChangeStamp();
    top.GetTransform().SetLocalScale(top.GetTransform().LocalScale());
    middle.GetTransform().SetLocalRotation(middle.GetTransform().LocalRotation());
    t.SetLocalPosition(t.LocalPosition());
    EXPECT_EQ(t.WorldChangeStamp(), stamp);
    // The middle stood at local x 1, so this is a real change, and it must raise the stamp of the
    // leaf below it.
    middle.GetTransform().SetLocalPosition({0, 0, 0});
    EXPECT_GT(t.WorldChangeStamp(), stamp);
}

TEST(Transform, EulerAnglesRoundTrip) {
    const std::vector<glm::vec3> cases = {
        {0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {10, 20, 30}, {80, 200, 350}, {0, 180, 0}};
    for (const glm::vec3& euler : cases) {
        const glm::quat q = QuatFromEuler(euler);
        const glm::quat back = QuatFromEuler(EulerFromQuat(q));
        // Different angles can describe the same rotation, so quaternions are compared instead. q
        // and -q are the same rotation too, hence the absolute value of the dot product.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5) << euler.x << "," << euler.y << "," << euler.z;
    }
    // The angle comes back as 270, not as the -90 that went in.
    const glm::vec3 e = EulerFromQuat(QuatFromEuler({0, -90, 0}));
    EXPECT_NEAR(e.y, 270, 1e-3);
}

TEST(Transform, ARotationWrittenBackStaysBitForBit) {
    // Normalising a unit quaternion again may move it by a rounding step and
    // the next time back: whatever writes its rotation back every frame (a
    // camera) would flip between two poses.
    World world;
    Transform& t = world.CreateObject("Turned").GetTransform();
    int moved = 0;
    for (const float y : {0.0f, 37.0f, 180.0f}) {
        for (int x = 0; x < 360; ++x) {
            t.SetEulerAngles({static_cast<float>(x), y, 0.0f});
            const glm::quat set = t.Rotation();
            const std::uint64_t stamp = t.WorldChangeStamp();
            // Written back twice, because a pose that flips could return to its start after an
            // even number of writes and differ only in the stamp.
            for (int i = 0; i < 2; ++i) t.SetRotation(t.Rotation());
            if (t.Rotation() != set || t.WorldChangeStamp() != stamp) ++moved;
        }
    }
    EXPECT_EQ(moved, 0);
    // A rotation far from unit length is still normalised.
    t.SetLocalRotation(glm::quat(2.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(t.LocalRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

TEST(Transform, DeactivatingAParentReachesActiveDescendantsOnly) {
    std::vector<std::string> journal;
    World world;
    GameObject& root = world.CreateObject("Root");
    GameObject& on = world.CreateObject("On", &root.GetTransform());
    GameObject& off = world.CreateObject("Off", &root.GetTransform());
    on.AddComponent<Probe>(journal, "on");
    off.AddComponent<Probe>(journal, "off");
    off.SetActive(false);
    // Switching off the second child has just logged its own OnDisable. Clearing leaves only what
    // the root causes.
    journal.clear();
    root.SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"on.OnDisable"}));
}

// Reads every object's activity from inside a disable callback.
class ActivityProbe : public Component {
public:
    ActivityProbe(std::vector<GameObject*> watched, std::vector<bool>& seen)
        : _watched(std::move(watched)), _seen(seen) {}

protected:
    // Adds one entry for each watched object, in the order given, at the moment of the callback.
    void OnDisable() override {
        for (GameObject* object : _watched) _seen.push_back(object->ActiveInHierarchy());
    }

private:
    std::vector<GameObject*> _watched;
    std::vector<bool>& _seen;
};

TEST(Transform, ActivityFollowsTheAncestorsThroughMovesAndToggles) {
    World world;
    GameObject& a = world.CreateObject("A");
    GameObject& b = world.CreateObject("B", &a.GetTransform());
    GameObject& c = world.CreateObject("C", &b.GetTransform());
    GameObject& shut = world.CreateObject("Shut");
    shut.SetActive(false);
    GameObject& late = world.CreateObject("Late", &shut.GetTransform());
    // Entries are in the order a, b, c, late, so each expected list below reads by position.
    auto active = [&] {
        return std::vector<bool>{a.ActiveInHierarchy(), b.ActiveInHierarchy(), c.ActiveInHierarchy(),
                                 late.ActiveInHierarchy()};
    };
    EXPECT_EQ(active(), (std::vector<bool>{true, true, true, false}));

    // Only the ancestors change here. b and c keep their own active flags, which is why b comes
    // back when the new parent is switched on.
    b.GetTransform().SetParent(&shut.GetTransform());  // under an inactive object
    EXPECT_EQ(active(), (std::vector<bool>{true, false, false, false}));
    c.SetActive(false);
    shut.SetActive(true);  // c stays off by itself
    EXPECT_EQ(active(), (std::vector<bool>{true, true, false, true}));
    c.SetActive(true);
    a.SetActive(false);  // b no longer sits under a
    EXPECT_EQ(active(), (std::vector<bool>{false, true, true, true}));
    c.GetTransform().SetParent(&a.GetTransform());
    EXPECT_EQ(active(), (std::vector<bool>{false, true, false, true}));
    // Without a parent, only the object's own flag counts, and c's is on.
    c.GetTransform().SetParent(nullptr);
    EXPECT_EQ(active(), (std::vector<bool>{false, true, true, true}));
}

TEST(Transform, ADisableCallbackSeesTheWholeSubtreeAlreadyInactive) {
    World world;
    std::vector<bool> seen;
    GameObject& root = world.CreateObject("Root");
    GameObject& child = world.CreateObject("Child", &root.GetTransform());
    GameObject& grandchild = world.CreateObject("Grandchild", &child.GetTransform());
    root.AddComponent<ActivityProbe>(std::vector<GameObject*>{&child, &grandchild}, seen);
    root.SetActive(false);
    // The activity of the whole subtree is updated before the first callback runs. Telling the
    // root first and the children afterwards would give true here.
    EXPECT_EQ(seen, (std::vector<bool>{false, false}));
}

// Lookups by class: the exact class, a base class and an interface beside Component.
class Marked {
public:
    // Not a Component, so finding it means going across from the component's class to another of
    // its bases.
    virtual ~Marked() = default;
};
class Base : public Component {};
class Left final : public Base {};
class Right final : public Base, public Marked {};

TEST(Scene, ComponentsAreFoundByTheirClassABaseOrAnInterface) {
    World world;
    GameObject& object = world.CreateObject("A");
    Left& left = object.AddComponent<Left>();
    Right& right = object.AddComponent<Right>();
    EXPECT_EQ(object.GetComponent<Right>(), &right);
    EXPECT_EQ(object.GetComponent<Left>(), &left);
    EXPECT_EQ(object.GetComponents<Base>(), (std::vector<Base*>{&left, &right}));
    // Marked is the second base of Right, so its address may differ from that of the Right object.
    // The lookup must return the adjusted pointer, as the cast does.
    EXPECT_EQ(object.GetComponent<Marked>(), static_cast<Marked*>(&right));
    EXPECT_EQ(world.CreateObject("B").GetComponent<Base>(), nullptr);
    EXPECT_EQ(object.GetComponents<Component>().size(), 3u);  // the transform too
}

}  // namespace
}  // namespace engine
