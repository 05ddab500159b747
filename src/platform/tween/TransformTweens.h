#pragma once
// Convenience tweens of a transform. Each ends quietly when the transform's
// scene object is destroyed. Start values are read when the tween starts
// (after its delay).
//
//     tween::LocalRotate(cameraHolder, Vector3{-45, 0, 0}, 0.5f);
//     tween::NewSequence(world)
//         .Append(tween::MoveY(body, top, 3.0f).SetEase(Ease::Linear))
//         .SetEase(Ease::InOutSine)
//         .SetLoops(-1, LoopType::Yoyo);

#include "platform/scene/Transform.h"
#include "platform/tween/TweenSystem.h"

#include <vector>

namespace tethrix::platform::tween {

TweenHandle Move(Transform& transform, const Vector3& to, float duration);
TweenHandle LocalMove(Transform& transform, const Vector3& to, float duration);
/// World position along one axis; the other two are left as they are each frame.
TweenHandle MoveX(Transform& transform, float to, float duration);
TweenHandle MoveY(Transform& transform, float to, float duration);
TweenHandle MoveZ(Transform& transform, float to, float duration);

/// To Euler angles in degrees, each axis turning the shorter way (an exact
/// half turn goes the way it is written: 0 to -180 turns negatively).
TweenHandle Rotate(Transform& transform, const Vector3& eulerDegrees, float duration);
/// To a rotation, the shortest way (spherical interpolation).
TweenHandle Rotate(Transform& transform, const Quaternion& to, float duration);
TweenHandle LocalRotate(Transform& transform, const Vector3& eulerDegrees, float duration);
TweenHandle LocalRotate(Transform& transform, const Quaternion& to, float duration);
/// Turns to face `worldPoint` as seen from where the transform is when the tween starts.
TweenHandle LookAt(Transform& transform, const Vector3& worldPoint, float duration, const Vector3& up = vec::Up);

TweenHandle Scale(Transform& transform, const Vector3& to, float duration);
TweenHandle Scale(Transform& transform, float uniform, float duration);

/// The world position along a Bézier path at `speed` units per second (see
/// TweenSystem::Path for the point order); with `orientToPath` the transform
/// also faces along the path.
TweenHandle Path(Transform& transform, std::vector<Vector3> waypoints, float speed, bool orientToPath = false);

SequenceHandle NewSequence(World& world);

}  // namespace tethrix::platform::tween
