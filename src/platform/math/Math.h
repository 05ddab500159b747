#pragma once
// The engine's math types and the game's coordinate conventions: Y up, +Z
// forward, +X right (left-handed); angles in degrees; Euler angles apply Z,
// then X, then Y (a rotation is Y·X·Z) and read back in 0..360.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace tethrix::platform {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

/// Linear RGBA colour, components 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    bool operator==(const Color&) const = default;
};

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kEpsilon = 1e-5f;

namespace vec {
inline constexpr Vector3 Zero{0, 0, 0};
inline constexpr Vector3 One{1, 1, 1};
inline constexpr Vector3 Up{0, 1, 0};
inline constexpr Vector3 Down{0, -1, 0};
inline constexpr Vector3 Forward{0, 0, 1};
inline constexpr Vector3 Back{0, 0, -1};
inline constexpr Vector3 Right{1, 0, 0};
inline constexpr Vector3 Left{-1, 0, 0};
}  // namespace vec

inline const Quaternion kIdentity{1, 0, 0, 0};

inline float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
/// Interpolates with t clamped to 0..1.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
inline bool Approximately(float a, float b) {
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f);
}
float MoveTowards(float current, float target, float maxDelta);
/// Wraps an angle in degrees into 0..360.
float Repeat360(float degrees);
/// Shortest signed difference from `a` to `b` in degrees, in -180..180.
float DeltaAngle(float a, float b);

float Length(const Vector3& v);
float Distance(const Vector3& a, const Vector3& b);
float Dot(const Vector3& a, const Vector3& b);
Vector3 Cross(const Vector3& a, const Vector3& b);
/// Unit vector, or zero for a (near) zero vector.
Vector3 Normalize(const Vector3& v);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance);
/// Unsigned angle between two directions, degrees 0..180.
float Angle(const Vector3& from, const Vector3& to);
/// Angle about `axis`, signed by the handedness of from × to along the axis.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
Vector3 ClampMagnitude(const Vector3& v, float maxLength);

/// Rotation from Euler angles in degrees, applied Z, then X, then Y.
Quaternion Euler(const Vector3& degrees);
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3{x, y, z}); }
/// Euler angles in degrees (each 0..360) that Euler() turns back into `q`.
Vector3 EulerAngles(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
/// Rotation whose forward (+Z) is `forward` and whose up is as close to `up` as it can be.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = vec::Up);
/// Rotation that turns direction `from` onto direction `to`.
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
/// Spherical interpolation with t clamped to 0..1 (shortest way).
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
/// Normalised linear interpolation the shorter way, t clamped to 0..1 (cheaper than Slerp).
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion Inverse(const Quaternion& q);
/// Angle in degrees between two rotations, 0..180.
float Angle(const Quaternion& a, const Quaternion& b);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
Quaternion Normalize(const Quaternion& q);

Color Lerp(const Color& a, const Color& b, float t);
Color LerpUnclamped(const Color& a, const Color& b, float t);

/// Translation · rotation · scale.
Matrix4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
Vector3 TransformPoint(const Matrix4& m, const Vector3& p);
Vector3 TransformVector(const Matrix4& m, const Vector3& v);

/// Cubic Bézier point at t (0..1) for control points p0..p3.
Vector3 Bezier(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t);

}  // namespace tethrix::platform
