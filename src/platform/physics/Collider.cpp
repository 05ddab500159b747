/*
 * Carries a collider from being enabled to being part of the simulation and back out. Enabling
 * only queues it with the physics world; a collider then has either a body_ that uses its shape or
 * a static object of its own, and disabling undoes whichever applies. The shape is built lazily:
 * ShapeOutdated compares the fields and scale with those recorded by EnsureShape, which rebuilds
 * on a difference. The triangle helpers at the end serve the derived shapes and do not touch the
 * Bullet shape.
 */
#include "platform/physics/Collider.h"

#include "platform/log/Log.h"
#include "platform/physics/BulletGlue.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/World.h"

#include <cstring>

namespace tethrix::platform {

using namespace bullet;

Transform* RaycastHit::GetTransform() const { return collider ? &collider->GetTransform() : nullptr; }
SceneObject* RaycastHit::Object() const { return collider ? &collider->Object() : nullptr; }

Collider::Collider() = default;

Collider::~Collider() {
    // Bullet gives an object a broadphase handle only while it is in a collision world, so a
    // static object already removed is not removed twice.
    if (physics_ && !body_ && object_ && object_->getBroadphaseHandle()) physics_->RemoveStatic(this);
}

void Collider::OnEnable() {
    physics_ = PhysicsWorld::Of(GetWorld());
    if (!physics_) {
        Log::Warning(Format("collider on '{}' has no physics world to join", Object().Name()));
        return;
    }
    physics_->QueueCollider(this);
}

void Collider::OnDisable() {
    if (!physics_) return;
    physics_->ForgetCollider(this);
    if (RigidBody* b = body_) {
        // The body must stop using this shape now: the collider may be deleted next.
        body_ = nullptr;
        // The list entry goes before Rebuild runs; a body outside the world is only marked stale.
        std::erase(b->colliders_, this);
        b->stale_ = true;
        if (b->inWorld_) b->Rebuild();
    } else {
        physics_->RemoveStatic(this);
    }
}

void Collider::OnDestroy() {
    if (physics_) physics_->ForgetCollider(this);
}

RigidBody* Collider::FindBody() const {
    // The search starts at the collider's own object, and an inactive or disabled body is passed
    // over in favour of one further up.
    for (const SceneObject* o = &Object(); o; o = o->ParentObject())
        for (const auto& c : o->Components())
            if (auto* body = dynamic_cast<RigidBody*>(c.get()); body && body->IsActiveAndEnabled()) return body;
    return nullptr;
}

RigidBody* Collider::AttachedRigidbody() const {
    // Between OnEnable and the next sync body_ is still null, so the hierarchy is searched
    // instead.
    if (body_) return body_;
    return IsActiveAndEnabled() ? FindBody() : nullptr;
}

bool Collider::ShapeOutdated() const {
    if (!shape_ || shapeStale_) return true;
    // Asked for every collider at every sync, so the fields are compared as bits,
    // all at once. (A field left at NaN then rebuilds nothing.)
    const ShapeParams params = Params();
    const bool edited = std::memcmp(params.data(), builtParams_.data(), sizeof(ShapeParams)) != 0;
    // The scale can only have changed when the transform did since the last sync.
    const Transform& t = GetTransform();
    // Testing the version first avoids working out the lossy scale for unmoved objects; one that
    // moved without scaling keeps its shape.
    return edited || (t.Version() != syncedVersion_ && t.LossyScale() != builtScale_);
}

bool Collider::EnsureShape() {
    if (!ShapeOutdated()) return false;
    builtScale_ = GetTransform().LossyScale();
    builtParams_ = Params();
    // The assignment frees the previous shape, so raw pointers to it are dead once this returns
    // true.
    shape_ = BuildShape(builtScale_);
    shape_->setUserPointer(this);
    shapeStale_ = false;
    return true;
}

platform::Bounds Collider::Bounds() const {
    const Transform& t = GetTransform();
    if (!IsActiveAndEnabled()) return {t.Position(), t.Position()};
    const Vector3 scale = t.LossyScale();
    // ScaledCenter already includes the scale, so the offset is only rotated and moved here.
    const btTransform pose = ToBt(t.Position() + t.Rotation() * ScaledCenter(scale), t.Rotation());
    btVector3 lo, hi;
    if (shape_ && !ShapeOutdated()) {
        shape_->getAabb(pose, lo, hi);
    } else {
        // An outdated shape is not replaced in this const query; a temporary one answers for the
        // current fields.
        BuildShape(scale)->getAabb(pose, lo, hi);
    }
    return {FromBt(lo), FromBt(hi)};
}

void Collider::AppendLocalTriangles(const std::vector<Vector3>& local, const std::vector<std::uint32_t>& triangles,
                                    const Vector3& axisFrom, const Vector3& axisTo, std::vector<Vector3>& verts,
                                    std::vector<std::uint32_t>& indices) const {
    const Matrix4& toWorld = GetTransform().LocalToWorld();
    // Offsets the new indices past vertices already in the list: with 8 present, local index 3
    // becomes 11.
    const auto base = static_cast<std::uint32_t>(verts.size());
    for (const Vector3& v : local) verts.push_back(platform::TransformPoint(toWorld, v));
    const Vector3 axis = axisTo - axisFrom;
    const float axisLength2 = Dot(axis, axis);
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        std::uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        Vector3 centroid = (local[a] + local[b] + local[c]) / 3.0f;
        // Finds the axis point nearest the centroid; a zero-length axis skips the division and
        // uses axisFrom.
        float t = axisLength2 > 0 ? Clamp01(Dot(centroid - axisFrom, axis) / axisLength2) : 0.0f;
        Vector3 outward = centroid - (axisFrom + axis * t);
        // A normal pointing towards the axis means the winding is backwards, and swapping two
        // corners reverses it. Callers may therefore list corners in either order.
        if (Dot(Cross(local[b] - local[a], local[c] - local[a]), outward) < 0) std::swap(b, c);
        indices.insert(indices.end(), {base + a, base + b, base + c});
    }
}

void Collider::AppendRoundTriangles(const Vector3& center, float radius, float halfSegment, int axis,
                                    std::vector<Vector3>& verts, std::vector<std::uint32_t>& indices) const {
    // Latitude rings from pole to pole; the lower half sinks and the upper
    // half rises by the segment, the equator doubling as the cylinder's two ends.
    constexpr int kRings = 8;
    constexpr int kSegments = 12;
    const int a = std::clamp(axis, 0, 2), u = (a + 1) % 3, w = (a + 2) % 3;
    std::vector<std::pair<float, float>> rings;  // latitude, lift
    for (int r = 0; r <= kRings; ++r) {
        float lat = kPi * (static_cast<float>(r) / kRings - 0.5f);
        // Ring 4 of 0..8 is the equator, so kRings must stay even. A capsule gets 10 rings, a
        // sphere 9.
        if (r * 2 == kRings && halfSegment > 0) {
            rings.emplace_back(lat, -halfSegment);
            rings.emplace_back(lat, halfSegment);
        } else {
            rings.emplace_back(lat, r * 2 < kRings ? -halfSegment : halfSegment);
        }
    }
    std::vector<Vector3> local;
    std::vector<std::uint32_t> tris;
    for (auto [lat, lift] : rings) {
        for (int s = 0; s < kSegments; ++s) {
            float lon = 2 * kPi * static_cast<float>(s) / kSegments;
            Vector3 p(0);
            p[a] = radius * std::sin(lat) + lift;
            p[u] = radius * std::cos(lat) * std::cos(lon);
            p[w] = radius * std::cos(lat) * std::sin(lon);
            local.push_back(center + p);
        }
    }
    const auto ringCount = static_cast<std::uint32_t>(local.size() / kSegments);
    for (std::uint32_t r = 0; r + 1 < ringCount; ++r) {
        for (std::uint32_t s = 0; s < kSegments; ++s) {
            std::uint32_t s1 = (s + 1) % kSegments;
            std::uint32_t p00 = r * kSegments + s, p01 = r * kSegments + s1;
            std::uint32_t p10 = (r + 1) * kSegments + s, p11 = (r + 1) * kSegments + s1;
            // At a pole the whole ring collapses to one point, so the first and last bands take
            // one triangle per segment and the others two.
            if (r > 0) tris.insert(tris.end(), {p00, p10, p01});
            if (r + 2 < ringCount) tris.insert(tris.end(), {p01, p10, p11});
        }
    }
    Vector3 from = center, to = center;
    from[a] -= halfSegment;
    to[a] += halfSegment;
    AppendLocalTriangles(local, tris, from, to, verts, indices);
}

// The result lies on the axis-aligned box, which may be away from the surface of a round or
// rotated shape.
Vector3 Collider::ClosestPointOnBounds(const Vector3& point) const { return Bounds().ClosestPoint(point); }

}  // namespace tethrix::platform
