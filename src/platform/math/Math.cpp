/*
 * Supplies the engine's vector, angle, rotation, colour and matrix helpers on top of glm. Callers
 * give and receive angles in degrees, and the conversion to radians happens inside. Many helpers
 * build on Normalize and Clamp01, and the rotation builders return the identity when a direction
 * is too short to normalise.
 */
#include "platform/math/Math.h"

#include <glm/gtc/matrix_transform.hpp>

namespace tethrix::platform {

float MoveTowards(float current, float target, float maxDelta) {
    // Tests the remaining gap first so the step cannot overshoot: from 9 towards 10 with a step of
    // 3 gives 10.
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float Repeat360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input, so -90 stays -90 and becomes 270 here.
    if (r < 0) r += 360.0f;
    // fmod of a value just below a multiple of 360 can round up to 360 itself.
    return r >= 360.0f ? 0.0f : r;
}

float DeltaAngle(float a, float b) {
    float d = Repeat360(b - a);
    // The shorter way round, above -180 and up to 180: from 350 to 10 gives 20, from 10 to 350
    // gives 340 and so -20.
    return d > 180.0f ? d - 360.0f : d;
}

float Length(const Vector3& v) { return glm::length(v); }
float Distance(const Vector3& a, const Vector3& b) { return glm::length(b - a); }
float Dot(const Vector3& a, const Vector3& b) { return glm::dot(a, b); }

// In a left-handed system the cross product keeps the usual formula; what
// changes is how it reads: Cross(Right, Up) is Forward.
Vector3 Cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }

Vector3 Normalize(const Vector3& v) {
    float len = glm::length(v);
    // Very short vectors give zero rather than a division by almost nothing; LookRotation and
    // FromToRotation test for that zero.
    return len > kEpsilon ? v / len : vec::Zero;
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
    Vector3 d = target - current;
    float len = glm::length(d);
    if (len <= maxDistance || len == 0.0f) return target;
    return current + d / len * maxDistance;
}

float Angle(const Vector3& from, const Vector3& to) {
    float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the ratio slightly past 1, where acos would return NaN.
    float c = Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * kRad2Deg;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float a = Angle(from, to);
    // Positive when the turn follows the axis: from Right to Up about Forward is +90.
    return glm::dot(axis, glm::cross(from, to)) < 0 ? -a : a;
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    float sq = glm::dot(planeNormal, planeNormal);
    if (sq < 1e-15f) return v;
    // Dividing by the squared length lets the normal have any length: (1, 2, 3) on the plane of
    // (0, 2, 0) gives (1, 0, 3).
    return v - planeNormal * (glm::dot(v, planeNormal) / sq);
}

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    float len = glm::length(v);
    return len > maxLength ? v / len * maxLength : v;
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    return glm::angleAxis(degrees * kDeg2Rad, Normalize(axis));
}

Quaternion Euler(const Vector3& d) {
    // The rightmost factor acts first: z, then x, then y. EulerAngles relies on this order.
    return AngleAxis(d.y, vec::Up) * AngleAxis(d.x, vec::Right) * AngleAxis(d.z, vec::Forward);
}

Vector3 EulerAngles(const Quaternion& qIn) {
    // Decompose R = Ry·Rx·Rz. Its third column is R·(0,0,1) and its second row
    // holds -sin x in the z column: m[2][1] = -sin(x).
    Quaternion q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);  // column major: m[col][row]
    float sx = -m[2][1];
    float x, y, z;
    if (std::abs(sx) < 0.9999f) {
        x = std::asin(Clamp(sx, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: x is ±90°; put the whole remaining turn into y.
        x = sx > 0 ? kPi / 2 : -kPi / 2;
        // Here y and z turn about the same line, so only their combination can be recovered:
        // angles (90, 50, 20) come back as (90, 30, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Repeat360(x * kRad2Deg), Repeat360(y * kRad2Deg), Repeat360(z * kRad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = Normalize(forward);
    if (f == vec::Zero) return kIdentity;
    Vector3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) {
        // forward is parallel to up: pick any right axis perpendicular to it.
        r = glm::cross(std::abs(f.x) < 0.9f ? vec::Right : vec::Forward, f);
        // For a forward of straight up, the first cross gives Forward and this one gives Right.
        r = glm::cross(f, r);
    }
    r = Normalize(r);
    // f and r are perpendicular unit vectors, so u needs no normalising. It may differ from the
    // given up, which only steers the roll.
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = Normalize(from), b = Normalize(to);
    if (a == vec::Zero || b == vec::Zero) return kIdentity;
    float d = glm::dot(a, b);
    if (d > 0.999999f) return kIdentity;
    if (d < -0.999999f) {
        // Opposite directions have no single turn axis, and the formula below would shrink to a
        // zero quaternion. Any perpendicular axis serves for the half turn; Up replaces Right when
        // a lies along x.
        Vector3 axis = glm::cross(vec::Right, a);
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(vec::Up, a);
        return glm::angleAxis(kPi, Normalize(axis));
    }
    Vector3 c = glm::cross(a, b);
    // This is the wanted quaternion times twice the cosine of the half angle, and normalising
    // removes the factor. At 90 degrees, d is 0 and c has length 1, giving cos 45 and sin 45.
    return glm::normalize(Quaternion(1.0f + d, c.x, c.y, c.z));
}

Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // q and -q are the same rotation; the sign is chosen to take the shorter arc.
    Quaternion bb = glm::dot(a, b) < 0 ? -b : b;
    return glm::normalize(glm::slerp(a, bb, t));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Clamp01(t);
    Quaternion to = glm::dot(a, b) < 0 ? -b : b;
    // Blends the components directly and restores unit length, so the turning speed is not quite
    // even, unlike Slerp.
    return glm::normalize(Quaternion(a.w + (to.w - a.w) * t, a.x + (to.x - a.x) * t, a.y + (to.y - a.y) * t,
                                     a.z + (to.z - a.z) * t));
}
Quaternion Inverse(const Quaternion& q) { return glm::inverse(q); }
Quaternion Normalize(const Quaternion& q) { return glm::normalize(q); }

float Angle(const Quaternion& a, const Quaternion& b) {
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // The dot product is the cosine of half the angle, hence the doubling. Angles below about 0.16
    // degrees read as 0.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    // Avoids dividing by zero and lands exactly on the target. Otherwise 90 degrees apart with a
    // limit of 30 gives a third of the way.
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Color Lerp(const Color& a, const Color& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
Color LerpUnclamped(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Matrix4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    Matrix4 m = glm::mat4_cast(rotation);
    // Scaling the columns of the rotation makes scale act first, then rotation, then translation.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vector4(position, 1.0f);
    return m;
}

Vector3 TransformPoint(const Matrix4& m, const Vector3& p) { return Vector3(m * Vector4(p, 1.0f)); }
// With w at 0 the translation drops out, while scale and rotation still apply.
Vector3 TransformVector(const Matrix4& m, const Vector3& v) { return Vector3(m * Vector4(v, 0.0f)); }

Vector3 Bezier(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
    float u = 1.0f - t;
    // The weights sum to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8. t is not clamped.
    return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
}

}  // namespace tethrix::platform
