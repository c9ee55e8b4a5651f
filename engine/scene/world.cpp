/*
 * Keeps a scene's objects alive, drives their components through each frame and frees them at its
 * end. A new object goes into _objects and is linked under a parent or into _roots; components
 * that take part in frames also enter _stepped, which RunUpdates and RunLateUpdates walk. Destroy
 * only marks and queues, and FlushDestroyed later sends OnDisable and OnDestroy and frees the
 * memory. Component callbacks may create, switch off or destroy things while a list is being
 * walked, so the loops here go by index, over copies or through Refs, and test the state again
 * before a call.
 */
#include "engine/scene/world.h"

#include <algorithm>
#include <atomic>
#include <exception>

#include "engine/core/contract.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Each thread runs its own worlds.
thread_local World* g_current = nullptr;

// Game code never brings the frame down: a throwing step is logged and the
// frame goes on with the next object.
template <class F>
void Guarded(const Component& component, const char* step, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        // The component is read again after its call has failed, so it has to outlive its own
        // callback.
        Log::Exception(std::string(step) + " of '" + component.GetGameObject().Name() +
                       "' failed: " + e.what());
    } catch (...) {
        Log::Exception(std::string(step) + " of '" + component.GetGameObject().Name() +
                       "' failed");
    }
}

}  // namespace

// _time is declared before _routines in the class, so it is already built when the scheduler is
// given it.
World::World(std::string sceneName) : _sceneName(std::move(sceneName)), _routines(_time) {
    _previous = g_current;
    g_current = this;
}

World::~World() {
    ENGINE_CONTRACT(!_stepping, "a world is not destroyed while its own frame runs");
    for (Transform* root : std::vector<Transform*>(_roots)) Destroy(root->GetGameObject());
    // OnDestroy runs while this world is still linked, so if it is the newest one, callbacks that
    // ask for Current() get it.
    FlushDestroyed();
    // Worlds may end in any order: unlink this one wherever it sits, so that
    // Current() never reaches a world that is gone.
    if (g_current == this) {
        g_current = _previous;
        return;
    }
    // With worlds A, B and C made in that order, ending B walks from C, finds that C's _previous
    // is B and sets it to A.
    for (World* later = g_current; later != nullptr; later = later->_previous) {
        if (later->_previous == this) {
            later->_previous = _previous;
            return;
        }
    }
}

World& World::Current() {
    ENGINE_CONTRACT(g_current != nullptr, "World::Current() is asked for only while a world exists");
    return *g_current;
}

World* World::CurrentOrNull() { return g_current; }

std::size_t World::NextSystemSlot() {
    // Atomic because worlds on several threads may ask for a new system class at once. The numbers
    // are shared by all worlds, so a world's _systemBySlot has null gaps for systems it never
    // made.
    static std::atomic<std::size_t> next{0};
    return next++;
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject& object = *owned;
    _objects.emplace(&object, std::move(owned));
    object.AddComponent<Transform>();
    Transform& transform = object.GetTransform();
    if (parent != nullptr) {
        // Linked directly, without SetParent: the local pose is kept as it is, and a new
        // transform's world stamp and matrix start out stale.
        transform._parent = parent;
        parent->_children.push_back(&transform);
        object.RefreshActiveInHierarchy();
    } else {
        AddRoot(transform);
    }
    return object;
}

void World::AddRoot(Transform& transform) { _roots.push_back(&transform); }

void World::RemoveRoot(Transform& transform) { std::erase(_roots, &transform); }

void World::OnAttached(Component& component) {
    // Listed even while inactive, as the update loops test the active state on every pass.
    // Attaching during a frame appends beyond the count those loops took at their start.
    if (component._steps) _stepped.push_back(&component);
    if (!component._gameObject->ActiveInHierarchy()) return;  // wakes when activated
    if (_constructionDepth > 0) {
        _pendingAwake.emplace_back(&component);
    } else {
        Wake(component);
    }
}

void World::Wake(Component& component) {
    if (component._awoken) return;
    // Set before the call, so that a callback which toggles the object cannot run Awake twice. An
    // Awake that throws still counts as done.
    component._awoken = true;
    Guarded(component, "Awake", [&] { component.Awake(); });
    // Awake may have disabled, deactivated or destroyed its own component, so all three are tested
    // only now.
    if (component._enabled && !component._destroyPending &&
        component._gameObject->ActiveInHierarchy()) {
        NotifyEnabled(component, true);
    }
}

void World::NotifyEnabled(Component& component, bool enabled) {
    if (enabled == component._enabledNotified) return;
    // Holds the last message sent, which makes OnEnable and OnDisable alternate. It changes before
    // the call, so a nested request for the same state returns at once.
    component._enabledNotified = enabled;
    if (enabled) {
        Guarded(component, "OnEnable", [&] { component.OnEnable(); });
    } else {
        Guarded(component, "OnDisable", [&] { component.OnDisable(); });
    }
}

void World::PropagateActivation(GameObject& object, bool active) {
    std::vector<Ref<Component>> components;
    components.reserve(object._components.size());
    // Refs are gathered first because a callback may add or remove components; one that is gone by
    // its turn reads as null.
    for (const auto& component : object._components) components.emplace_back(component.get());
    for (const Ref<Component>& ref : components) {
        Component* component = ref.Get();
        if (component == nullptr) continue;
        if (active) {
            // Wake sends OnEnable itself, so a component seen for the first time needs no second
            // notice here.
            if (!component->_awoken) {
                if (_constructionDepth > 0) {
                    _pendingAwake.push_back(ref);
                } else {
                    Wake(*component);
                }
            } else if (component->_enabled) {
                NotifyEnabled(*component, true);
            }
        } else {
            if (component->_awoken) NotifyEnabled(*component, false);
            _routines.StopAll(*component);
        }
        // A callback may have toggled the object again; that call propagated itself.
        if (object.ActiveInHierarchy() != active) return;
    }
    // Copied because a callback in a child may move children to another parent and change the
    // list.
    for (Transform* child : std::vector<Transform*>(object._transform->Children())) {
        GameObject& childObject = child->GetGameObject();
        // A child that is switched off itself was inactive before and stays so, so nothing below
        // it has changed.
        if (childObject._activeSelf) PropagateActivation(childObject, active);
    }
}

World::ConstructionScope::ConstructionScope(World& world) : _world(world) {
    ++_world._constructionDepth;
}

World::ConstructionScope::~ConstructionScope() {
    // Only the outermost scope goes on: with two nested, the inner takes the depth from 2 to 1 and
    // returns, the outer from 1 to 0 and wakes the list.
    if (--_world._constructionDepth > 0) return;
    // Waking may build further objects; those join the list and wake in turn.
    for (std::size_t i = 0; i < _world._pendingAwake.size(); ++i) {
        // The depth is already 0, so a scope opened inside an Awake runs this loop itself from the
        // first entry and clears the list. Wake passes over those already awoken, and the outer
        // loop then finds the list empty and stops. Objects inactive now are dropped here and wake
        // through PropagateActivation.
        Component* component = _world._pendingAwake[i].Get();
        if (component != nullptr && component->_gameObject->ActiveInHierarchy()) {
            _world.Wake(*component);
        }
    }
    _world._pendingAwake.clear();
}

void World::Destroy(GameObject& object) {
    if (object._destroyPending) return;
    MarkDestroyed(object);
    _destroyQueue.emplace_back(&object);
}

void World::MarkDestroyed(GameObject& object) {
    object._destroyPending = true;
    // Marking the subtree at once makes a later Destroy of a child do nothing, and hides the
    // children from ForEachObject before they are freed.
    for (Transform* child : object._transform->Children()) MarkDestroyed(child->GetGameObject());
}

void World::Destroy(Component& component) {
    // MarkDestroyed and DestroyNow read an object's transform without a null test, so it must last
    // as long as the object.
    if (ComponentCast<Transform>(&component) != nullptr) {
        Log::Error("A transform cannot be destroyed apart from its object '" +
                   component.GetGameObject().Name() + "'");
        return;
    }
    if (component._destroyPending) return;
    component._destroyPending = true;
    _componentDestroyQueue.emplace_back(&component);
}

void World::FlushDestroyed() {
    // Inside a step, objects being destroyed may still be on the stack of the
    // component or system that asked.
    ENGINE_CONTRACT(!_inFrame, "destruction is flushed between frames, never inside a frame step");
    // OnDisable and OnDestroy may queue more destruction, so this repeats until both queues stay
    // empty.
    while (!_destroyQueue.empty() || !_componentDestroyQueue.empty()) {
        // Taken out of the member first, so that callbacks append to a fresh queue and not to the
        // list being walked.
        auto components = std::move(_componentDestroyQueue);
        _componentDestroyQueue.clear();
        for (const Ref<Component>& ref : components) {
            Component* component = ref.Get();
            if (component == nullptr) continue;
            if (component->_awoken) {
                NotifyEnabled(*component, false);
                Guarded(*component, "OnDestroy", [&] { component->OnDestroy(); });
            }
            _routines.StopAll(*component);
            // The entry becomes null and is erased at the end, so many removals share one pass
            // over _stepped.
            std::replace(_stepped.begin(), _stepped.end(), component, static_cast<Component*>(nullptr));
            _steppedDirty = true;
            auto& owned = component->_gameObject->_components;
            std::erase_if(owned, [&](const auto& c) { return c.get() == component; });
        }

        auto objects = std::move(_destroyQueue);
        _destroyQueue.clear();
        for (const Ref<GameObject>& ref : objects) {
            if (GameObject* object = ref.Get()) DestroyNow(*object);
        }
    }
    if (_steppedDirty) {
        std::erase(_stepped, nullptr);
        _steppedDirty = false;
    }
}

void World::DestroyNow(GameObject& object) {
    Transform& transform = object.GetTransform();
    if (Transform* parent = transform._parent) {
        std::erase(parent->_children, &transform);
        transform._parent = nullptr;
        transform.MarkWorldStale();
        object.RefreshActiveInHierarchy();
    } else {
        RemoveRoot(transform);
    }

    // Gathered anew because children may have been added since MarkDestroyed ran. Parents come
    // before their children, and the index stays valid while the list grows.
    std::vector<GameObject*> subtree{&object};
    for (std::size_t i = 0; i < subtree.size(); ++i) {
        for (Transform* child : subtree[i]->_transform->Children()) {
            subtree.push_back(&child->GetGameObject());
        }
    }
    // The whole subtree hears OnDisable before any OnDestroy, and nothing is freed until both
    // passes end, so a callback can still reach the other members.
    for (GameObject* member : subtree) {
        member->_destroyPending = true;
        for (const auto& component : member->_components) {
            if (component->_awoken) NotifyEnabled(*component, false);
            _routines.StopAll(*component);
        }
    }
    for (GameObject* member : subtree) {
        for (const auto& component : member->_components) {
            if (component->_awoken) {
                Guarded(*component, "OnDestroy", [&] { component->OnDestroy(); });
            }
        }
    }
    // Children go before parents: A with child B and grandchild C is freed as C, B, A.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        for (const auto& component : (*it)->_components) {
            if (component->_steps) {
                std::replace(_stepped.begin(), _stepped.end(), component.get(),
                             static_cast<Component*>(nullptr));
            }
        }
        _steppedDirty = true;
        // Erasing the owning pointer runs ~Object, which unregisters the id, and from then on Refs
        // to the object read as null.
        _objects.erase(*it);
    }
}

void World::DontDestroyOnLoad(GameObject& object) {
    Transform* root = &object.GetTransform();
    while (root->Parent() != nullptr) root = root->Parent();
    // LoadScene asks only roots, so the flag goes on the topmost object and keeps its whole tree.
    root->GetGameObject()._persistent = true;
}

void World::LoadScene(std::string name) {
    for (Transform* root : std::vector<Transform*>(_roots)) {
        // This only queues: the old objects last until the next flush, while roots made after this
        // call belong to the new scene and stay.
        if (!root->GetGameObject()._persistent) Destroy(root->GetGameObject());
    }
    _sceneName = std::move(name);
}

void World::ForEachObject(const std::function<void(GameObject&)>& visit,
                          bool includeInactive) const {
    // Pushed in reverse so that the first comes off first: roots A and B, with A1 and A2 under A,
    // are visited as A, A1, A2, B. Skipping an object skips its subtree, as its children are never
    // pushed.
    std::vector<Transform*> stack(_roots.rbegin(), _roots.rend());
    while (!stack.empty()) {
        Transform* at = stack.back();
        stack.pop_back();
        GameObject& object = at->GetGameObject();
        if (object._destroyPending) continue;
        if (!includeInactive && !object._activeSelf) continue;
        visit(object);
        const auto& children = at->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
}

GameObject* World::Find(std::string_view name) const {
    GameObject* found = nullptr;
    ForEachObject(
        [&](GameObject& object) {
            // The walk cannot be stopped early, so the null test is what keeps the first match.
            if (found == nullptr && object.Name() == name) found = &object;
        },
        false);
    return found;
}

void World::SendToComponents(const char* message, const std::function<void(Component&)>& call) {
    ENGINE_CONTRACT(!_stepping, "an app message is sent between frames, not from inside one");
    std::vector<Ref<Component>> receivers;
    ForEachObject(
        [&](GameObject& object) {
            for (const auto& component : object.Components()) {
                if (component->IsActiveAndEnabled() && !component->IsDestroyPending()) receivers.emplace_back(*component);
            }
        },
        false);
    for (const Ref<Component>& receiver : receivers) {
        Component* component = receiver.Get();
        // An earlier receiver's call may have removed or disabled this one since the list was
        // made.
        if (component == nullptr || !component->IsActiveAndEnabled()) continue;
        Guarded(*component, message, [&] { call(*component); });
    }
}

void World::RunStage(FrameStage stage) {
    // A Tick may make another system, which grows _systems; the index stays valid and the new
    // system still ticks in this stage.
    for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i]->Tick(stage);
}

void World::RunUpdates() {
    // Both passes share this count, so a component attached by a Start or Update waits for the
    // next frame.
    const std::size_t count = _stepped.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = _stepped[i];
        if (component == nullptr || component->_started || component->_destroyPending) continue;
        if (!component->IsActiveAndEnabled()) continue;
        // Set before the call, so a Start that throws is not tried again and Update still follows.
        component->_started = true;
        Guarded(*component, "Start", [&] { component->Start(); });
    }
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = _stepped[i];
        // A component that was inactive at its turn to start is passed over, even if a later Start
        // activated it; it starts next frame.
        if (component == nullptr || !component->_started || component->IsDestroyPending()) continue;
        if (!component->IsActiveAndEnabled()) continue;
        Guarded(*component, "Update", [&] { component->Update(); });
    }
}

void World::RunLateUpdates() {
    const std::size_t count = _stepped.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = _stepped[i];
        // Components attached during Update are within this new count, but are not started yet and
        // so wait.
        if (component == nullptr || !component->_started || component->IsDestroyPending()) continue;
        if (!component->IsActiveAndEnabled()) continue;
        Guarded(*component, "LateUpdate", [&] { component->LateUpdate(); });
    }
}

void World::Step(float realDeltaSeconds) {
    ENGINE_CONTRACT(!_stepping, "World::Step is not re-entered from inside a frame");
    // A paused step runs no stage and no flush, so queued destruction waits as well.
    if (_paused) {
        _time.AdvancePaused(realDeltaSeconds);
        return;
    }
    _stepping = true;
    _inFrame = true;
    _time.Advance(realDeltaSeconds);

    RunStage(FrameStage::Input);

    RunStage(FrameStage::Physics);
    _routines.ResumeFixedStep();

    RunUpdates();
    RunStage(FrameStage::Update);

    _routines.ResumeFrame();
    RunStage(FrameStage::Routines);

    RunStage(FrameStage::Tweens);
    RunStage(FrameStage::Animation);

    RunLateUpdates();
    RunStage(FrameStage::LateUpdate);

    // Lowered here because FlushDestroyed refuses to run inside a frame step. _stepping stays set
    // until the flush is over, so an OnDestroy can neither step this world nor end it.
    _inFrame = false;
    RunStage(FrameStage::EndOfFrame);
    FlushDestroyed();
    _stepping = false;
}

}  // namespace engine
