#pragma once
// The world: every scene object, the frame order, game time, the random
// generator, frame tasks, engine subsystems and scene loading.
//
// One frame (World::Step), in this order:
//   1. OnStart of components not started yet
//   2. fixed steps of 0.02 s, as many as game time needs (capped): OnPhysicsStep
//      of every component, then each subsystem's FixedStep (physics, contacts)
//   3. input: each subsystem's Input (interface first, then the play area)
//   4. OnFrame of every component
//   5. frame tasks resume
//   6. each subsystem's LateFrame (tweens advance)
//   7. each subsystem's Render
//   8. deferred destroys, then a requested scene load

#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/tasks/FrameTask.h"

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace tethrix::platform {

/// An engine facility hooked into the frame order. Hooks run in the order the
/// subsystems were added; one added from inside a hook joins that same pass.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void FixedStep(float /*dt*/) {}
    virtual void Input() {}
    virtual void LateFrame(float /*dt*/) {}
    virtual void Render() {}
    /// Before the objects of the outgoing scene are destroyed.
    virtual void SceneUnloading() {}
    /// After a scene's objects were built and their OnCreate/OnEnable ran.
    virtual void SceneLoaded() {}
    /// At the very end of a frame, after destroys and scene loads.
    virtual void FrameEnd() {}
};

/// Builds scenes of the build list into the world.
class SceneProvider {
public:
    virtual ~SceneProvider() = default;
    virtual int SceneCount() const = 0;
    virtual std::string SceneName(int buildIndex) const = 0;
    /// Builds the scene's objects; returns false (having logged why) when the scene cannot start.
    virtual bool BuildScene(World& world, int buildIndex) = 0;
};

struct Clock {
    double time = 0;              ///< game seconds since start (scaled)
    double unscaledTime = 0;
    float deltaTime = 0;          ///< this frame's game seconds (the fixed step inside fixed steps)
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    int maxFixedStepsPerFrame = 8;
    int targetFrameRate = -1;
    std::uint64_t frameCount = 0;
    double fixedTime = 0;
    bool inFixedStep = false;
};

class World {
public:
    explicit World(std::uint32_t seed = 0);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world the game runs in (the last one constructed and not yet destroyed).
    static World& Current();
    static bool HasCurrent();

    // Objects.
    SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
    /// Deferred to the end of the frame.
    void Destroy(SceneObject* object);
    void Destroy(Component* component);
    /// Destroys at once, with OnDisable/OnDestroy. Not for use inside component callbacks.
    void DestroyImmediate(SceneObject* object);

    /// Objects and components made between Begin and End run no lifecycle until
    /// End, which runs OnCreate and OnEnable for them in hierarchy order.
    void BeginConstruction();
    void EndConstruction();

    const std::vector<SceneObject*>& Objects() const { return objects_; }
    /// First component of type T on an active object, in creation order.
    template <class T>
    T* FindFirst() const {
        for (const TypedComponent& e : ComponentsOfType<T>())
            if (!e.component->destroying_ && e.component->owner_->ActiveInHierarchy()) return static_cast<T*>(e.typed);
        return nullptr;
    }
    /// Every component of type T, in creation order; on active objects only unless asked.
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const TypedComponent& e : ComponentsOfType<T>())
            if (!e.component->destroying_ && (includeInactive || e.component->owner_->ActiveInHierarchy()))
                out.push_back(static_cast<T*>(e.typed));
        return out;
    }
    SceneObject* FindObject(std::string_view name) const;

    // The frame.
    void Step(float unscaledDeltaTime);
    Clock& GetClock() { return clock_; }
    const Clock& GetClock() const { return clock_; }
    std::mt19937& Rng() { return rng_; }
    void Seed(std::uint32_t seed) { rng_.seed(seed); }
    TaskScheduler& Tasks() { return tasks_; }

    // Subsystems.
    template <class T>
    T& AddSubsystem(std::unique_ptr<T> subsystem) {
        T& ref = *subsystem;
        subsystems_.push_back({std::type_index(typeid(T)), std::move(subsystem)});
        return ref;
    }
    template <class T, class... Args>
    T& AddSubsystem(Args&&... args) {
        return AddSubsystem(std::make_unique<T>(std::forward<Args>(args)...));
    }
    /// The subsystem of type T, or the first one that is a T (T may be an interface).
    template <class T>
    T* GetSubsystem() const {
        if constexpr (std::is_base_of_v<Subsystem, T>) {
            for (auto& s : subsystems_)
                if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.system.get());
        }
        for (auto& s : subsystems_)
            if (auto* t = dynamic_cast<T*>(s.system.get())) return t;
        return nullptr;
    }

    // Scenes.
    void SetSceneProvider(SceneProvider* provider) { provider_ = provider; }
    SceneProvider* GetSceneProvider() const { return provider_; }
    int SceneCount() const { return provider_ ? provider_->SceneCount() : 0; }
    const std::string& ActiveSceneName() const { return activeSceneName_; }
    int ActiveSceneIndex() const { return activeSceneIndex_; }
    /// Loads a scene at the end of this frame, replacing every non-persistent object.
    void LoadScene(int buildIndex);
    /// Loads at once (start-up, tests). Returns false when the scene could not be built.
    bool LoadSceneNow(int buildIndex);
    bool SceneLoadPending() const { return pendingScene_ >= 0; }

    /// Sends a collision-begin to the components of `object` (used by physics).
    void SendCollisionBegin(SceneObject& object, const Collision& collision);
    /// Live components in the world.
    std::size_t ComponentCount() const;

private:
    friend class SceneObject;
    friend class Component;

    /// A live component and the same object seen as the type it was looked up by.
    struct TypedComponent {
        Component* component;
        void* typed;
    };
    /// The live components of type T in creation order, kept per type: the
    /// searches run every frame, and testing every component with a dynamic
    /// cast each time showed in the profiles. Rebuilt after any component came
    /// or went.
    template <class T>
    const std::vector<TypedComponent>& ComponentsOfType() const {
        TypeIndexEntry& entry = byType_[std::type_index(typeid(T))];
        if (entry.version != componentsVersion_) {
            entry.items.clear();
            for (Component* c : components_.items)
                if (c)
                    if (auto* t = dynamic_cast<T*>(c)) entry.items.push_back({c, static_cast<void*>(t)});
            entry.version = componentsVersion_;
        }
        return entry.items;
    }

    void Register(Component* c);
    void RunCreate(Component* c);
    void RunEnable(Component* c);
    void RunDisable(Component* c);
    void ActivateSubtree(SceneObject& o);
    void DeactivateSubtree(SceneObject& o);
    struct ComponentList;
    void StartPending();
    void RunHook(ComponentList& hooks, void (Component::*hook)(), bool Component::*hooked);
    void Forget(Component* c);
    void FlushDestroys();
    void DestroyNow(SceneObject* o);
    void DestroyComponentNow(Component* c);
    void CompactLists();
    void UnloadScene();

    struct SubsystemEntry {
        std::type_index type;
        std::unique_ptr<Subsystem> system;
    };

    // Side by side in creation order (SceneObject::worldSlot_), null once destroyed.
    std::vector<std::unique_ptr<SceneObject>> owned_;
    std::vector<SceneObject*> objects_;
    std::uint64_t componentsVersion_ = 0;  ///< changes whenever a component is added or destroyed
    /// Components in creation order; null once gone (or, for a hook's list,
    /// once started or known to have nothing for that hook). Each component
    /// knows its slot in each list, so it leaves one without a search.
    struct ComponentList {
        int which;  ///< this list's index in Component::worldSlots_
        std::vector<Component*> items;
        bool holed = false;  ///< some items are null
        void Add(Component* c);
        void Forget(Component* c);
        void Empty(std::size_t slot);
        void Compact();
    };
    ComponentList components_{0};
    ComponentList unstarted_{1};
    ComponentList frameHooks_{2};
    ComponentList physicsStepHooks_{3};
    struct TypeIndexEntry {
        std::uint64_t version = ~std::uint64_t{0};
        std::vector<TypedComponent> items;
    };
    mutable std::unordered_map<std::type_index, TypeIndexEntry> byType_;
    std::vector<SceneObject*> pendingObjectDestroys_;
    std::vector<Component*> pendingComponentDestroys_;
    std::vector<Component*> constructed_;
    int constructionDepth_ = 0;
    bool listsDirty_ = false;
    int iterating_ = 0;

    Clock clock_;
    double fixedAccumulator_ = 0;
    std::mt19937 rng_;
    TaskScheduler tasks_;
    std::vector<SubsystemEntry> subsystems_;

    SceneProvider* provider_ = nullptr;
    std::string activeSceneName_;
    int activeSceneIndex_ = -1;
    int pendingScene_ = -1;
    World* previous_ = nullptr;
};

}  // namespace tethrix::platform
