/*
 * Holds an object's components and keeps its cached active state in step with its ancestors.
 * SetActive() and a change of parent both lead to RefreshActiveInHierarchy(), which updates the
 * subtree's flags and has the world run the lifecycle calls.
 */
#include "platform/scene/SceneObject.h"

#include "platform/log/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/World.h"

#include <cassert>

namespace tethrix::platform {

SceneObject::SceneObject(World& world, std::string name) : world_(&world), name_(std::move(name)), transform_(*this) {}

// Defined here because destroying the components needs the full Component type, which the header
// only declares.
SceneObject::~SceneObject() = default;

SceneObject* SceneObject::ParentObject() const {
    Transform* p = transform_.Parent();
    return p ? &p->Object() : nullptr;
}

void SceneObject::SetLayer(int layer) {
    assert(layer >= 0 && layer < 32);
    layer_ = layer;
}

void SceneObject::MarkPersistent() {
    if (ParentObject()) {
        Log::Warning(Format("only root objects survive scene loads: '{}' is a child", name_));
        return;
    }
    persistent_ = true;
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    Attach(std::move(component));
    return raw;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // Set before registration, because the component reaches its object and world through this
    // pointer.
    c->owner_ = this;
    components_.push_back(std::move(component));
    world_->Register(c);
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void SceneObject::RefreshActiveInHierarchy() {
    bool parentActive = !ParentObject() || ParentObject()->ActiveInHierarchy();
    bool now = activeSelf_ && parentActive;
    // Activating an object under an inactive parent stops here; it wakes when the parent does.
    if (now == activeInHierarchy_) return;
    // Components wake once the subtree is active, and sleep while it still is.
    if (now) {
        UpdateActiveInHierarchy(parentActive);
        world_->ActivateSubtree(*this);
    } else {
        world_->DeactivateSubtree(*this);
        UpdateActiveInHierarchy(parentActive);
    }
}

void SceneObject::UpdateActiveInHierarchy(bool parentActive) {
    activeInHierarchy_ = activeSelf_ && parentActive;
    // A child switched off itself stays inactive, and so does everything below it.
    for (Transform* child : transform_.Children()) child->Object().UpdateActiveInHierarchy(activeInHierarchy_);
}


}  // namespace tethrix::platform
