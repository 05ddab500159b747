#pragma once
// Position, rotation and scale of a scene object, relative to its parent.

#include "platform/math/Math.h"

#include <string_view>
#include <vector>

namespace tethrix::platform {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Object() const { return *owner_; }

    // World placement.
    Vector3 Position() const;
    void SetPosition(const Vector3& p);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& q);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    /// World Euler angles in degrees, each 0..360.
    Vector3 EulerAngles() const { return platform::EulerAngles(Rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Euler(degrees)); }
    /// Product of the scales up the hierarchy (exact when no parent is rotated and skewed).
    Vector3 LossyScale() const;

    // Placement relative to the parent.
    const Vector3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    const Quaternion& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 LocalEulerAngles() const { return platform::EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Euler(degrees)); }
    /// Both at once: one change for the hierarchy below instead of two.
    void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);
    const Vector3& LocalScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);

    Vector3 Forward() const { return Rotation() * vec::Forward; }
    Vector3 Up() const { return Rotation() * vec::Up; }
    Vector3 Right() const { return Rotation() * vec::Right; }
    void SetForward(const Vector3& forward) { SetRotation(LookRotation(forward)); }

    const Matrix4& LocalToWorld() const;
    const Matrix4& WorldToLocal() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const { return Inverse(Rotation()) * world; }

    void Translate(const Vector3& worldDelta) { SetPosition(Position() + worldDelta); }
    /// Rotates by Euler angles about the object's own axes.
    void Rotate(const Vector3& degrees) { SetLocalRotation(localRotation_ * Euler(degrees)); }
    void LookAt(const Vector3& worldPoint, const Vector3& up = vec::Up);

    // Hierarchy.
    Transform* Parent() const { return parent_; }
    /// Re-parents; with `keepWorld` the world placement stays as it was.
    void SetParent(Transform* parent, bool keepWorld = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children_; }
    /// A descendant by a '/'-separated path of names, or null.
    Transform* Find(std::string_view path) const;
    Transform& Root();
    bool IsChildOf(const Transform& ancestor) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);

    /// Bumped on every change of this transform or of any ancestor.
    unsigned Version() const {
        if (unseen_) MarkSeen();
        return version_;
    }

private:
    friend class World;
    void MarkDirty();
    void MarkSeen() const;

    SceneObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    mutable Matrix4 world_{1.0f};
    mutable Matrix4 worldInverse_{1.0f};
    mutable Quaternion worldRotation_{1, 0, 0, 0};
    mutable bool dirty_ = true;          ///< world_ needs recomputing
    mutable bool inverseDirty_ = true;   ///< worldInverse_ needs recomputing
    mutable bool rotationDirty_ = true;  ///< worldRotation_ needs recomputing
    /// Every cache here and below is stale, and no version here or below has
    /// been read, since the last change (so the next one need not go further).
    mutable bool unseen_ = false;
    unsigned version_ = 0;
};

}  // namespace tethrix::platform
