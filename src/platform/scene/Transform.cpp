/*
 * Stores position, rotation and scale relative to the parent and works out world values when
 * asked. Changes go through MarkDirty(), which makes the caches stale down the tree; the getters
 * then recompute, asking the parent first. World setters convert into the parent's space and store
 * local values. One rule holds it together: a transform seen since its last change has only seen
 * ancestors, and MarkDirty() relies on it to skip subtrees.
 */
#include "platform/scene/Transform.h"

#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <cassert>

namespace tethrix::platform {
namespace {
// Shared by all transforms, so two changes do not get the same number until it wraps.
unsigned gVersionCounter = 0;
}

// When a parent moves ten times between reads, the first move marks its children and the other
// nine stop at the parent.
void Transform::MarkDirty() {
    version_ = ++gVersionCounter;
    dirty_ = true;
    inverseDirty_ = true;
    rotationDirty_ = true;
    // A child left stale and unseen by the last change needs nothing more: no one
    // has read its version or caches since, and the same holds below it.
    for (Transform* c : children_)
        if (!c->unseen_) c->MarkDirty();
    unseen_ = true;
}

void Transform::MarkSeen() const {
    // Whoever keeps this version must see the next change of an ancestor: the
    // stale chain above is seen from here on.
    for (const Transform* t = this; t && t->unseen_; t = t->parent_) t->unseen_ = false;
}

const Matrix4& Transform::LocalToWorld() const {
    if (dirty_) {
        Matrix4 local = TRS(localPosition_, localRotation_, localScale_);
        // The parent's matrix goes on the left: a point is taken into the parent's space first,
        // then into the world.
        world_ = parent_ ? parent_->LocalToWorld() * local : local;
        dirty_ = false;
        unseen_ = false;
    }
    return world_;
}

const Matrix4& Transform::WorldToLocal() const {
    // Kept: every child placed in world space asks its parent for it.
    if (inverseDirty_) {
        worldInverse_ = glm::inverse(LocalToWorld());
        inverseDirty_ = false;
    }
    return worldInverse_;
}

Vector3 Transform::Position() const { return Vector3(LocalToWorld()[3]); }

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::Rotation() const {
    if (rotationDirty_) {
        // Built from rotations alone, so scale in the matrices cannot distort it.
        worldRotation_ = parent_ ? Normalize(parent_->Rotation() * localRotation_) : localRotation_;
        rotationDirty_ = false;
        unseen_ = false;
    }
    return worldRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(parent_ ? Normalize(Inverse(parent_->Rotation()) * q) : Normalize(q));
}

// Converts both values before storing them and marks the subtree once instead of twice.
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    Vector3 lp = parent_ ? parent_->InverseTransformPoint(p) : p;
    Quaternion lq = parent_ ? Normalize(Inverse(parent_->Rotation()) * q) : Normalize(q);
    localPosition_ = lp;
    localRotation_ = lq;
    MarkDirty();
}

// A product per axis up the chain that leaves rotations out; it is not cached.
Vector3 Transform::LossyScale() const {
    return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = Normalize(q);
    MarkDirty();
}

void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
    localPosition_ = p;
    localRotation_ = Normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return platform::TransformPoint(LocalToWorld(), local);
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return platform::TransformPoint(WorldToLocal(), world);
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& up) {
    Vector3 d = worldPoint - Position();
    // A target at the transform's own position gives no direction, so the rotation stays.
    if (Length(d) > kEpsilon) SetRotation(LookRotation(d, up));
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    // A cycle would leave the walks up the parents without an end.
    assert(parent != this && !(parent && parent->IsChildOf(*this)) && "a transform cannot be its own ancestor");
    // Read before the links change, while the old parent still defines the world values.
    Vector3 pos = Position();
    Quaternion rot = Rotation();
    Vector3 scale = LossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(pos) : pos;
        localRotation_ = parent_ ? Normalize(Inverse(parent_->Rotation()) * rot) : rot;
        if (parent_) {
            Vector3 ps = parent_->LossyScale();
            // World scale 2 under a parent of scale 4 becomes 0.5 locally. Where the parent's
            // scale is about zero, the world value is kept to avoid dividing by it.
            auto div = [](float a, float b) { return std::abs(b) > 1e-12f ? a / b : a; };
            localScale_ = {div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)};
        } else {
            localScale_ = scale;
        }
    }
    MarkDirty();
    // Comes last because it can run component code, which should find the new parent and fresh
    // values.
    owner_->RefreshActiveInHierarchy();
}

Transform* Transform::GetChild(int index) const {
    return index >= 0 && index < ChildCount() ? children_[static_cast<size_t>(index)] : nullptr;
}

// Follows names separated by slashes; an empty path gives this transform. The first child with a
// matching name is taken with no going back: if two are called "a" and only the second has "b",
// "a/b" gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_) {
            if (c->Object().Name() == name) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// Starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

int Transform::SiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& v = parent_->children_;
    // The index applies to the list without this one: in A, B, C, moving A to 2 gives B, C, A.
    // Values out of range go to the nearest end.
    std::erase(v, this);
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
}

}  // namespace tethrix::platform
