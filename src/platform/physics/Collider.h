#pragma once
// Base of every collider. A collider joins the nearest RigidBody on its own
// object or an ancestor (several colliders of one body form a compound
// shape); a collider with no body above it is static. The object's layer
// decides what it collides with and which queries see it. The shape is built
// from the collider's fields and the object's scale when the collider becomes
// active; changes to the fields take effect at the next physics step or query.

#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Component.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class btCollisionObject;
class btCollisionShape;

namespace tethrix::platform {

class PhysicsWorld;
class RigidBody;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    /// A trigger reports no collision and pushes nothing; queries can skip it.
    bool isTrigger = false;

    /// World-space box around the shape; an empty box at the object when inactive.
    platform::Bounds Bounds() const;
    /// The point of Bounds() nearest to `point`.
    Vector3 ClosestPointOnBounds(const Vector3& point) const;
    /// The body this collider is part of, or null when it is static (or inactive).
    RigidBody* AttachedRigidbody() const;
    /// No rigid body above it: it never moves unless code moves its transform.
    bool IsStatic() const { return !FindBody(); }

    /// Appends the shape as world-space triangles (front faces wind so that
    /// cross(v1 - v0, v2 - v0) points out); `indices` index into `verts`.
    /// Spheres and capsules are approximated.
    virtual void AppendWorldTriangles(std::vector<Vector3>& verts, std::vector<std::uint32_t>& indices) const = 0;

    /// Forces the shape to be rebuilt at the next physics step (after editing
    /// mesh data in place, which the field comparison cannot see).
    void MarkShapeChanged() { shapeStale_ = true; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// The shape's fields as numbers, compared each step to notice edits.
    using ShapeParams = std::array<float, 8>;
    virtual ShapeParams Params() const = 0;
    /// Builds the shape in the collider's local frame, sized for `scale` (the object's lossy scale).
    virtual std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const = 0;
    /// Offset of the shape's centre from the object's origin, in the object's unscaled local frame.
    virtual Vector3 ScaledCenter(const Vector3& scale) const = 0;
    /// Volume of the shape, used to weight the centre of mass of compounds.
    virtual float Volume(const Vector3& scale) const = 0;

    /// Appends triangles given in the object's local frame to world-space
    /// lists, each turned so its front face looks away from `axisFrom`..`axisTo`
    /// (the segment the shape is built around; a point for boxes and spheres).
    void AppendLocalTriangles(const std::vector<Vector3>& local, const std::vector<std::uint32_t>& triangles,
                              const Vector3& axisFrom, const Vector3& axisTo, std::vector<Vector3>& verts,
                              std::vector<std::uint32_t>& indices) const;
    /// A capsule (a sphere when `halfSegment` is 0) around `center` along local axis 0, 1 or 2.
    void AppendRoundTriangles(const Vector3& center, float radius, float halfSegment, int axis,
                              std::vector<Vector3>& verts, std::vector<std::uint32_t>& indices) const;

private:
    friend class PhysicsWorld;
    friend class RigidBody;

    RigidBody* FindBody() const;
    /// Builds the shape when missing or outdated; true when it was (re)built.
    bool EnsureShape();
    bool ShapeOutdated() const;

    PhysicsWorld* physics_ = nullptr;
    RigidBody* body_ = nullptr;  ///< the body holding this collider's shape, if any
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  ///< static colliders only
    ShapeParams builtParams_{};
    Vector3 builtScale_{1, 1, 1};
    bool builtTrigger_ = false;
    int builtLayer_ = -1;
    unsigned syncedVersion_ = 0;
    bool shapeStale_ = false;
    bool pending_ = false;  ///< waiting for the next sync to join a body or the static set
};

}  // namespace tethrix::platform
