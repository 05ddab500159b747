#pragma once
// A scene object: a name, a layer, an active flag, a transform and components.
// The world owns every object; code keeps Handle<SceneObject>, never a raw
// pointer across frames.

#include "platform/base/Handle.h"
#include "platform/scene/Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace tethrix::platform {

class Component;
class World;

class SceneObject final : public Trackable {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject() override;

    World& GetWorld() const { return *world_; }
    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    /// Collision layer, 0..31.
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    /// Active itself and every ancestor active.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Runs OnCreate/OnEnable or OnDisable of the subtree's components, and ends
    /// the frame tasks of every component below an object that goes inactive.
    void SetActive(bool active);

    /// Keeps this object (and its children) across scene loads. Only root objects can survive.
    void MarkPersistent();
    bool IsPersistent() const { return persistent_; }
    /// Destroy() was called; the object goes away at the end of the frame.
    bool IsDestroying() const { return destroying_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    /// Adds an already constructed component (the content loader's way).
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// This object's, then its ancestors'; inactive objects are skipped unless asked.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const SceneObject* o = this; o; o = o->ParentObject())
            if (includeInactive || o->ActiveInHierarchy())
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    /// This object's, then its descendants' depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.Children())
            if (T* t = child->Object().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    SceneObject* ParentObject() const;

private:
    friend class World;
    friend class Transform;
    void Attach(std::unique_ptr<Component> component);
    /// Follows a change of the active flag or of the parent: runs the subtree's lifecycle.
    void RefreshActiveInHierarchy();
    void UpdateActiveInHierarchy(bool parentActive);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* child : transform_.Children()) child->Object().CollectInChildren(out, includeInactive);
    }

    World* world_;
    std::string name_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool persistent_ = false;
    bool destroying_ = false;
    std::size_t worldSlot_ = 0;  ///< index in the world's lists of objects
    bool constructing_ = false;  ///< made inside a construction batch, lifecycle not run yet
};

}  // namespace tethrix::platform
