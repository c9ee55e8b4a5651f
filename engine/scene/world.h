#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/time.h"
#include "engine/routine/routine_scheduler.h"
#include "engine/scene/game_object.h"

namespace engine {

// The stages of one frame, in the order World::Step runs them.
enum class FrameStage {
    Input,       // pointer state of this frame is read
    Physics,     // trigger contacts; routines waiting for the physics step resume
    Update,      // Start for new components, then Update
    Routines,    // routines whose wait is over resume
    Tweens,      // tweens advance, completion callbacks run
    Animation,   // animators fire their events, effects run out
    LateUpdate,  // LateUpdate, then camera rigs
    EndOfFrame,  // deferred destruction
};

class World;

// A part of the engine that takes part in the frame (tweens, physics, UI
// events...). Made on first use through World::System<T>(), one per world.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void Tick(FrameStage /*stage*/) {}
};

// The one scene graph of a game (the current one is its thread's): owns every
// object, runs the frame loop.
class World {
public:
    explicit World(std::string sceneName = "Main");
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world made last and not yet gone (worlds may end in any order).
    // Asking with no world alive breaks a contract.
    static World& Current();
    static World* CurrentOrNull();

    GameObject& CreateObject(std::string name, Transform* parent = nullptr);

    // Deferred: the object (with its subtree) or component is gone at the end
    // of this frame; references to it read as nothing from then on.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Destroys everything marked for destruction now. Used at the end of the
    // frame and when the world shuts down; never from inside a frame step
    // (a contract).
    void FlushDestroyed();

    void DontDestroyOnLoad(GameObject& object);
    // Destroys every root object not kept across loads and names the new scene.
    void LoadScene(std::string name);
    const std::string& SceneName() const { return _sceneName; }

    const std::vector<Transform*>& Roots() const { return _roots; }

    // Depth first over the roots in order: the scene order.
    void ForEachObject(const std::function<void(GameObject&)>& visit, bool includeInactive) const;

    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        ForEachObject(
            [&](GameObject& object) {
                for (T* typed : object.GetComponents<T>()) found.push_back(typed);
            },
            includeInactive);
        return found;
    }

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        auto found = FindObjectsOfType<T>(includeInactive);
        return found.empty() ? nullptr : found.front();
    }

    // The first active object of that name in scene order.
    GameObject* Find(std::string_view name) const;

    // Calls `call` on every component that is active and enabled, in scene
    // order, as the engine calls a message such as OnApplicationPause
    // (named by `message` in the log line of one that throws). Between
    // frames only (a contract); components made or removed by a call are
    // reached from the next message.
    void SendToComponents(const char* message, const std::function<void(Component&)>& call);

    TimeState& Time() { return _time; }
    const TimeState& Time() const { return _time; }
    RoutineScheduler& Routines() { return _routines; }

    template <class S>
    S& System() {
        const std::size_t slot = SystemSlot<S>();
        if (slot < _systemBySlot.size() && _systemBySlot[slot] != nullptr) return static_cast<S&>(*_systemBySlot[slot]);
        _systems.push_back(std::make_unique<S>(*this));
        if (slot >= _systemBySlot.size()) _systemBySlot.resize(slot + 1, nullptr);
        _systemBySlot[slot] = _systems.back().get();
        return static_cast<S&>(*_systems.back());
    }
    template <class S>
    S* FindSystem() const {
        const std::size_t slot = SystemSlot<S>();
        return slot < _systemBySlot.size() ? static_cast<S*>(_systemBySlot[slot]) : nullptr;
    }

    // Runs one frame of `realDeltaSeconds` in FrameStage order. Nothing
    // called from a frame may step the world again (a contract). While the
    // world is paused a step only moves real time and the wall clock.
    void Step(float realDeltaSeconds);
    // Set by AppLifecycle, the one place that decides it.
    void SetPaused(bool paused) { _paused = paused; }
    bool Paused() const { return _paused; }
    bool InFrame() const { return _inFrame; }

    // While one is alive, Awake and OnEnable of new components wait until the
    // outermost scope ends, so that a template is whole before it wakes up.
    class ConstructionScope {
    public:
        explicit ConstructionScope(World& world);
        ~ConstructionScope();
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;

    private:
        World& _world;
    };

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    // A number per system class, the same in every world: systems are asked
    // for many times a frame, and a map keyed by type hashes its name.
    static std::size_t NextSystemSlot();
    template <class S>
    static std::size_t SystemSlot() {
        static const std::size_t slot = NextSystemSlot();
        return slot;
    }

    void RunStage(FrameStage stage);
    void RunUpdates();
    void RunLateUpdates();

    void OnAttached(Component& component);
    void Wake(Component& component);
    void NotifyEnabled(Component& component, bool enabled);
    // Sends enable or disable to the subtree whose active-in-hierarchy changed.
    void PropagateActivation(GameObject& object, bool active);
    void AddRoot(Transform& transform);
    void RemoveRoot(Transform& transform);
    void MarkDestroyed(GameObject& object);
    void DestroyNow(GameObject& object);

    std::string _sceneName;
    TimeState _time;
    RoutineScheduler _routines;
    std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> _objects;
    std::vector<Transform*> _roots;
    std::vector<Component*> _stepped;
    std::vector<Ref<Component>> _pendingAwake;
    std::vector<Ref<GameObject>> _destroyQueue;
    std::vector<Ref<Component>> _componentDestroyQueue;
    std::vector<std::unique_ptr<WorldSystem>> _systems;  // in the order made: the order they tick
    std::vector<WorldSystem*> _systemBySlot;
    int _constructionDepth = 0;
    bool _inFrame = false;
    bool _paused = false;
    // The whole of Step, end-of-frame stage included.
    bool _stepping = false;
    bool _steppedDirty = false;
    World* _previous = nullptr;
};

}  // namespace engine
