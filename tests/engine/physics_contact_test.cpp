#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Writes "receiver<-other" for every trigger entry its object hears.
class ContactLog : public Component {
public:
    ContactLog(std::vector<std::string>& journal, std::function<void(Collider&)> onEnter = {})
        : _journal(journal), _onEnter(std::move(onEnter)) {}

    void OnTriggerEnter(Collider& other) override {
        _journal.push_back(GetGameObject().Name() + "<-" + other.GetGameObject().Name());
        if (_onEnter) _onEnter(other);
    }

private:
    std::vector<std::string>& _journal;
    std::function<void(Collider&)> _onEnter;
};

class PhysicsContacts : public testing::Test {
protected:
    GameObject& Make(const std::string& name, float z, bool trigger, bool moving) {
        GameObject& object = world.CreateObject(name);
        object.GetTransform().SetPosition({0.0f, 0.0f, z});
        object.AddComponent<BoxCollider>().isTrigger = trigger;
        if (moving) object.AddComponent<Rigidbody>();
        object.AddComponent<ContactLog>(journal);
        return object;
    }
    void MoveTo(GameObject& object, float z) { object.GetTransform().SetPosition({0.0f, 0.0f, z}); }
    std::vector<std::string> Frame() {
        journal.clear();
        world.Step(kFrame);
        return journal;
    }

    World world;
    std::vector<std::string> journal;
    const std::vector<std::string> none;
};

TEST_F(PhysicsContacts, EntryIsHeardOncePerEntryByBothSides) {
    GameObject& chest = Make("Chest", 5.0f, true, false);
    GameObject& unit = Make("Unit", 0.0f, false, true);
    const std::vector<std::string> entry{"Chest<-Unit", "Unit<-Chest"};

    EXPECT_EQ(Frame(), none);
    MoveTo(unit, 4.2f);
    EXPECT_EQ(Frame(), entry);
    MoveTo(unit, 5.0f);
    EXPECT_EQ(Frame(), none);  // staying inside
    MoveTo(unit, 7.0f);
    EXPECT_EQ(Frame(), none);  // left
    MoveTo(unit, 5.5f);
    EXPECT_EQ(Frame(), entry);  // back in

    // Switching either side off is leaving; on again inside is a new entry.
    unit.GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(Frame(), none);
    unit.GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_EQ(Frame(), entry);
    chest.SetActive(false);
    EXPECT_EQ(Frame(), none);
    chest.SetActive(true);
    EXPECT_EQ(Frame(), entry);
}

TEST_F(PhysicsContacts, NeedAMovingColliderAndATrigger) {
    Make("FixedTrigger", 0.0f, true, false);
    Make("FixedSolid", 0.2f, false, false);
    Make("MovingSolid", 0.4f, false, true);
    Make("OtherMovingSolid", 0.6f, false, true);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"FixedTrigger<-MovingSolid",
                                                 "MovingSolid<-FixedTrigger",
                                                 "FixedTrigger<-OtherMovingSolid",
                                                 "OtherMovingSolid<-FixedTrigger"}));
}

TEST_F(PhysicsContacts, AMoverSweepingAlongARowMeetsEachBoxItReaches) {
    // Spread along x, so that the search cannot lean on every box sharing one x range.
    for (int i = 0; i < 6; ++i) {
        GameObject& box = Make("Box" + std::to_string(i), 0.0f, true, false);
        box.GetTransform().SetPosition({3.0f * static_cast<float>(i), 0.0f, 0.0f});
    }
    Make("Above", 0.0f, true, false).GetTransform().SetPosition({6.0f, 5.0f, 0.0f});
    GameObject& runner = Make("Runner", 0.0f, false, true);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"Box0<-Runner", "Runner<-Box0"}));
    runner.GetTransform().SetPosition({2.0f, 0.0f, 0.0f});  // faces touch Box1's: that counts
    EXPECT_EQ(Frame(), (std::vector<std::string>{"Box1<-Runner", "Runner<-Box1"}));
    runner.GetTransform().SetPosition({13.5f, 0.0f, 0.0f});  // widened, it lands on the last two at once
    runner.GetComponent<BoxCollider>()->SetSize({3.0f, 1.0f, 1.0f});
    EXPECT_EQ(Frame(), (std::vector<std::string>{"Box4<-Runner", "Runner<-Box4", "Box5<-Runner", "Runner<-Box5"}));
    runner.GetTransform().SetPosition({6.0f, 0.0f, 0.0f});
    runner.GetComponent<BoxCollider>()->SetSize(glm::vec3(1.0f));
    EXPECT_EQ(Frame(), (std::vector<std::string>{"Box2<-Runner", "Runner<-Box2"}));
}

TEST_F(PhysicsContacts, LayersOutsideEveryMaskStillMeet) {
    // Contacts go by neither layer nor mask, unlike queries.
    Make("Gate", 0.0f, true, false).SetLayer(40);
    Make("Runner", 0.2f, false, true).SetLayer(-1);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"Gate<-Runner", "Runner<-Gate"}));
}

TEST_F(PhysicsContacts, TwoMovingTriggersMeetOnce) {
    Make("A", 0.0f, true, true);
    Make("B", 0.5f, true, true);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"A<-B", "B<-A"}));
}

TEST_F(PhysicsContacts, OnlyLiveComponentsOfLiveObjectsAreCalled) {
    // The first of three pickups destroys the unit that touches it: neither
    // the unit nor the later pickups hear of it any more.
    const Ref<GameObject> unit = Make("Unit", 0.0f, false, true);
    for (const char* name : {"Pickup1", "Pickup2", "Pickup3"}) {
        GameObject& pickup = world.CreateObject(name);
        pickup.AddComponent<BoxCollider>().isTrigger = true;
        pickup.AddComponent<ContactLog>(journal, [&](Collider& other) {
            world.Destroy(other.GetGameObject());
        });
    }
    // A disabled behaviour hears nothing; a second enabled one does.
    world.Find("Pickup1")->GetComponent<ContactLog>()->SetEnabled(false);
    world.Find("Pickup1")->AddComponent<ContactLog>(journal, [&](Collider& other) {
        world.Destroy(other.GetGameObject());
    });

    EXPECT_EQ(Frame(), (std::vector<std::string>{"Pickup1<-Unit"}));
    EXPECT_FALSE(unit);
    EXPECT_EQ(Frame(), none);
}

TEST_F(PhysicsContacts, ATriggerThatSwitchesItselfOffStillLetsTheVisitorHear) {
    // As a pickup does once collected: the entry happened, so both sides hear it,
    // and it is not heard again while the unit stays.
    GameObject& unit = Make("Unit", 0.0f, false, true);
    GameObject& wood = world.CreateObject("Wood");
    auto& woodCollider = wood.AddComponent<BoxCollider>();
    woodCollider.isTrigger = true;
    wood.AddComponent<ContactLog>(journal, [&](Collider&) { woodCollider.SetEnabled(false); });

    EXPECT_EQ(Frame(), (std::vector<std::string>{"Wood<-Unit", "Unit<-Wood"}));
    EXPECT_EQ(Frame(), none);
    MoveTo(unit, 0.1f);
    EXPECT_EQ(Frame(), none);
}

// The sweep keeps its order from step to step. Whatever moves, switches
// axis, comes or goes, each step's entries must be those a comparison of
// every pair would give, in creation order.
TEST_F(PhysicsContacts, ASceneThatKeepsChangingMeetsWhatEveryPairComparedWouldMeet) {
    std::mt19937 random(5);
    auto uniform = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
    std::vector<Ref<GameObject>> fixed;
    std::vector<GameObject*> movers;
    std::vector<Ref<GameObject>> order;  // every object ever made, as made
    auto makeFixed = [&] {
        const std::string name = "F" + std::to_string(order.size());
        GameObject& box = Make(name, uniform(0.0f, 40.0f), true, false);
        box.GetTransform().SetPosition({uniform(-3.0f, 3.0f), 0.0f, uniform(0.0f, 40.0f)});
        fixed.emplace_back(box);
        order.emplace_back(box);
    };
    for (int i = 0; i < 40; ++i) makeFixed();
    for (int i = 0; i < 5; ++i) {
        GameObject& mover = Make("M" + std::to_string(i), 0.0f, false, true);
        movers.push_back(&mover);
        order.emplace_back(mover);
    }

    std::set<std::pair<std::size_t, std::size_t>> before;
    for (int frame = 0; frame < 240; ++frame) {
        for (GameObject* mover : movers) {
            glm::vec3 at = mover->GetTransform().Position();
            at.z += uniform(-0.5f, 1.5f);
            at.x = uniform(-3.0f, 3.0f);
            // Now and then far out sideways, so that the sweep turns to x and back.
            if (frame % 50 == 25) at.x = 200.0f;
            mover->GetTransform().SetPosition(at);
        }
        if (frame % 7 == 3) {
            if (GameObject* gone = fixed[static_cast<std::size_t>(frame) % fixed.size()].Get()) world.Destroy(*gone);
            makeFixed();
        }
        if (frame % 11 == 5) {
            if (GameObject* box = fixed[static_cast<std::size_t>(frame * 3) % fixed.size()].Get()) {
                box->SetActive(!box->ActiveSelf());
            }
        }

        std::set<std::pair<std::size_t, std::size_t>> now;
        std::vector<std::string> expected;
        for (std::size_t a = 0; a < order.size(); ++a) {
            for (std::size_t b = a + 1; b < order.size(); ++b) {
                GameObject* first = order[a].Get();
                GameObject* second = order[b].Get();
                if (first == nullptr || second == nullptr) continue;
                if (first->IsDestroyPending() || second->IsDestroyPending()) continue;
                auto* one = first->GetComponent<BoxCollider>();
                auto* other = second->GetComponent<BoxCollider>();
                if (!one->IsLive() || !other->IsLive() || one->isTrigger == other->isTrigger) continue;
                if (!one->WorldBounds().Intersects(other->WorldBounds())) continue;
                now.insert({a, b});
                if (before.contains({a, b})) continue;
                const std::string trigger = one->isTrigger ? first->Name() : second->Name();
                const std::string visitor = one->isTrigger ? second->Name() : first->Name();
                expected.push_back(trigger + "<-" + visitor);
                expected.push_back(visitor + "<-" + trigger);
            }
        }
        before = std::move(now);
        ASSERT_EQ(Frame(), expected) << "frame " << frame;
    }
}

}  // namespace
}  // namespace engine
