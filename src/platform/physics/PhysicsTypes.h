#pragma once
// Small records and enums of the physics layer: force modes, body
// constraints, layer masks and query results.

#include "platform/math/Math.h"

#include <cstdint>
#include <limits>

namespace tethrix::platform {

class Collider;
class RigidBody;
class SceneObject;
class Transform;

/// How AddForce and its relatives read their vector.
enum class ForceMode {
    Force,           ///< newtons, integrated over the step (mass matters)
    Acceleration,    ///< units/s², integrated over the step (mass ignored)
    Impulse,         ///< newton-seconds, applied at once (mass matters)
    VelocityChange,  ///< units/s, applied at once (mass ignored)
};

/// Axes a body may not move or turn along; bits combine.
enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints bits) {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(bits)) != 0;
}

enum class RigidbodyInterpolation { None, Interpolate };

/// Whether a query reports trigger colliders.
enum class QueryTriggers { Collide, Ignore };

/// One bit per collision layer (bit n = layer n).
using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = ~LayerMask{0};
/// Layer 2 is the "ignore queries" layer: the default masks leave it out.
inline constexpr int kIgnoreQueriesLayer = 2;
inline constexpr LayerMask kDefaultQueryLayers = kAllLayers & ~(LayerMask{1} << kIgnoreQueriesLayer);
constexpr LayerMask LayerBit(int layer) { return LayerMask{1} << layer; }

/// Queries accept an unlimited length; beyond this many units they stop looking.
inline constexpr float kMaxQueryDistance = 10000.0f;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

/// An axis-aligned box in world space.
struct Bounds {
    Vector3 min{0, 0, 0};
    Vector3 max{0, 0, 0};

    Vector3 Center() const { return (min + max) * 0.5f; }
    Vector3 Size() const { return max - min; }
    Vector3 Extents() const { return (max - min) * 0.5f; }
    bool Contains(const Vector3& p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    }
    /// The point of the box nearest to `p` (`p` itself when inside).
    Vector3 ClosestPoint(const Vector3& p) const { return glm::clamp(p, min, max); }
    /// Grows the box to hold `other` as well.
    void Encapsulate(const Bounds& other) {
        min = glm::min(min, other.min);
        max = glm::max(max, other.max);
    }
};

/// What a ray cast or a sweep touched. The pointers are valid in the frame of the query.
struct RaycastHit {
    Vector3 point{0, 0, 0};   ///< world point on the surface hit
    Vector3 normal{0, 0, 0};  ///< surface normal there, pointing back at the query
    float distance = 0;       ///< from the query's origin along its direction
    Collider* collider = nullptr;
    RigidBody* rigidbody = nullptr;  ///< the collider's body, or null for a static collider

    Transform* GetTransform() const;
    SceneObject* Object() const;
};

}  // namespace tethrix::platform
