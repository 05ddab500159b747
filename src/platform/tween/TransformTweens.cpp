/*
 * Builds tweens that read and write a Transform through small getter and setter lambdas, handed to
 * the TweenSystem of the object's world along with the object's anchor. Targets known at the call
 * go through To; those that depend on the starting rotation go through ToWhenStarted, which takes
 * a function from the start value to the end value. The lambdas hold a plain pointer to the
 * Transform, not a copy, so they act on its state at the time they run.
 */
#include "platform/tween/TransformTweens.h"

#include "platform/scene/SceneObject.h"

namespace tethrix::platform::tween {
namespace {

TweenSystem& SystemOf(Transform& t) { return TweenSystem::Of(t.Object().GetWorld()); }

// The setter rereads the whole position and replaces one component, so tweens on different axes
// can run together without undoing each other.
TweenHandle MoveAxis(Transform& transform, int axis, float to, float duration) {
    Transform* t = &transform;
    return SystemOf(transform).To<float>(
        transform.Object().GetAnchor(), [t, axis] { return t->Position()[axis]; },
        [t, axis](const float& v) {
            Vector3 p = t->Position();
            p[axis] = v;
            t->SetPosition(p);
        },
        to, duration);
}

/// Per axis, the shorter way from `from` to `to`; exact half turns keep their written sign.
Vector3 ShortestEulerEnd(const Vector3& from, const Vector3& to) {
    Vector3 end;
    for (int i = 0; i < 3; ++i) {
        // fmod drops whole turns, so 0 to 720 gives no rotation at all. From 350 to 10 the
        // difference is -340, which becomes 20 below, and the end is 370.
        float d = std::fmod(to[i] - from[i], 360.0f);
        if (d > 180.0f) d -= 360.0f;
        if (d < -180.0f) d += 360.0f;
        // The end may lie outside 0..360; wrapping it back would send the interpolation the long
        // way round.
        end[i] = from[i] + d;
    }
    return end;
}

}  // namespace

TweenHandle Move(Transform& transform, const Vector3& to, float duration) {
    Transform* t = &transform;
    return SystemOf(transform).To<Vector3>(
        transform.Object().GetAnchor(), [t] { return t->Position(); }, [t](const Vector3& p) { t->SetPosition(p); }, to,
        duration);
}

// Works relative to the parent, so a moving parent still carries the object along during the
// tween, while Move holds it to a world-space path.
TweenHandle LocalMove(Transform& transform, const Vector3& to, float duration) {
    Transform* t = &transform;
    return SystemOf(transform).To<Vector3>(
        transform.Object().GetAnchor(), [t] { return t->LocalPosition(); },
        [t](const Vector3& p) { t->SetLocalPosition(p); }, to, duration);
}

TweenHandle MoveX(Transform& transform, float to, float duration) { return MoveAxis(transform, 0, to, duration); }
TweenHandle MoveY(Transform& transform, float to, float duration) { return MoveAxis(transform, 1, to, duration); }
TweenHandle MoveZ(Transform& transform, float to, float duration) { return MoveAxis(transform, 2, to, duration); }

// Interpolates the three Euler angles separately. The end is worked out from the start angles,
// because the shorter way round depends on them.
TweenHandle Rotate(Transform& transform, const Vector3& eulerDegrees, float duration) {
    Transform* t = &transform;
    return SystemOf(transform).ToWhenStarted<Vector3>(
        transform.Object().GetAnchor(), [t] { return t->EulerAngles(); },
        [t](const Vector3& e) { t->SetRotation(Euler(e)); },
        [eulerDegrees](const Vector3& from) { return ShortestEulerEnd(from, eulerDegrees); }, duration);
}

// Takes the end rotation as given, with no per-axis choice of direction as in the Euler overload.
TweenHandle Rotate(Transform& transform, const Quaternion& to, float duration) {
    Transform* t = &transform;
    return SystemOf(transform).To<Quaternion>(
        transform.Object().GetAnchor(), [t] { return t->Rotation(); }, [t](const Quaternion& q) { t->SetRotation(q); },
        to, duration);
}

// Follows the same shortest-way rule as Rotate, but on angles relative to the parent.
TweenHandle LocalRotate(Transform& transform, const Vector3& eulerDegrees, float duration) {
    Transform* t = &transform;
    return SystemOf(transform).ToWhenStarted<Vector3>(
        transform.Object().GetAnchor(), [t] { return t->LocalEulerAngles(); },
        [t](const Vector3& e) { t->SetLocalRotation(Euler(e)); },
        [eulerDegrees](const Vector3& from) { return ShortestEulerEnd(from, eulerDegrees); }, duration);
}

TweenHandle LocalRotate(Transform& transform, const Quaternion& to, float duration) {
    Transform* t = &transform;
    return SystemOf(transform).To<Quaternion>(
        transform.Object().GetAnchor(), [t] { return t->LocalRotation(); },
        [t](const Quaternion& q) { t->SetLocalRotation(q); }, to, duration);
}

// The direction is taken from the object's position when the end value is computed, and the end
// stays fixed after that: moving the object during the tween does not re-aim it.
TweenHandle LookAt(Transform& transform, const Vector3& worldPoint, float duration, const Vector3& up) {
    Transform* t = &transform;
    return SystemOf(transform).ToWhenStarted<Quaternion>(
        transform.Object().GetAnchor(), [t] { return t->Rotation(); }, [t](const Quaternion& q) { t->SetRotation(q); },
        [t, worldPoint, up](const Quaternion& from) {
            Vector3 towards = worldPoint - t->Position();
            // An object already at the point has no direction to face, so it keeps its starting
            // rotation.
            return towards == vec::Zero ? from : LookRotation(towards, up);
        },
        duration);
}

TweenHandle Scale(Transform& transform, const Vector3& to, float duration) {
    Transform* t = &transform;
    return SystemOf(transform).To<Vector3>(
        transform.Object().GetAnchor(), [t] { return t->LocalScale(); }, [t](const Vector3& s) { t->SetLocalScale(s); },
        to, duration);
}

TweenHandle Scale(Transform& transform, float uniform, float duration) {
    return Scale(transform, Vector3{uniform, uniform, uniform}, duration);
}

// Waypoints come in groups of three, the end point before its two control points, and the path
// begins at the object's position when the tween starts. Outside a sequence the duration is the
// path's length divided by speed: 10 units at speed 4 take 2.5 seconds.
TweenHandle Path(Transform& transform, std::vector<Vector3> waypoints, float speed, bool orientToPath) {
    Transform* t = &transform;
    // Left empty unless orientation is wanted; PathTween::Render tests it before computing a
    // direction.
    Setter<Quaternion> orient;
    if (orientToPath) orient = [t](const Quaternion& q) { t->SetRotation(q); };
    return SystemOf(transform).Path(
        transform.Object().GetAnchor(), [t] { return t->Position(); }, [t](const Vector3& p) { t->SetPosition(p); },
        std::move(waypoints), speed, std::move(orient));
}

// Takes the World directly, since a sequence is not tied to one Transform.
SequenceHandle NewSequence(World& world) { return TweenSystem::Of(world).NewSequence(); }

}  // namespace tethrix::platform::tween
