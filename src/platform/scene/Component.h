#pragma once
// Base of every component. Lifecycle, in the order the engine calls it:
//   OnCreate   - once, the first time the object is active (at instantiation of
//                an active object, or later at its first activation)
//   OnEnable   - each time the component becomes enabled on an active object
//   OnStart    - once, before its first frame
//   OnFrame / OnPhysicsStep / OnCollisionBegin - while enabled and active
//   OnDisable  - when it stops being enabled and active
//   OnDestroy  - once, when destroyed, if OnCreate ran

#include "platform/base/Handle.h"
#include "platform/scene/SceneObject.h"
#include "platform/tasks/FrameTask.h"

#include <cstddef>

namespace tethrix::platform {

struct Collision;

class Component : public Trackable {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject& Object() const { return *owner_; }
    Transform& GetTransform() const { return owner_->GetTransform(); }
    World& GetWorld() const { return owner_->GetWorld(); }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled and on an active object.
    bool IsActiveAndEnabled() const { return enableCalled_; }

    template <class T>
    T* GetComponent() const { return owner_->GetComponent<T>(); }
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const { return owner_->GetComponentInParent<T>(includeInactive); }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const { return owner_->GetComponentInChildren<T>(includeInactive); }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        return owner_->GetComponentsInChildren<T>(includeInactive);
    }

    /// Starts a frame task owned by this component; it runs at once until it first waits.
    TaskHandle StartTask(FrameTask task);
    void StopTask(const TaskHandle& handle);
    void StopAllTasks();

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    // The world calls these only while a component has its own: the base
    // versions say so the first time they run, and are not called again.
    virtual void OnFrame() { framesHooked_ = false; }
    virtual void OnPhysicsStep() { physicsStepsHooked_ = false; }
    virtual void OnCollisionBegin(const Collision&) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class World;
    friend class SceneObject;
    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool enableCalled_ = false;
    bool started_ = false;
    bool destroying_ = false;
    bool framesHooked_ = true;
    bool physicsStepsHooked_ = true;
    std::size_t worldSlots_[4] = {};  ///< index in each of the world's lists of components
};

}  // namespace tethrix::platform
