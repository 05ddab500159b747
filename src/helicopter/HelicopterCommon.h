#pragma once
// What the hookable helicopter and the squadron's helicopters share.

#include "platform/base/Handle.h"
#include "platform/content/TemplateRef.h"
#include "platform/math/Math.h"

namespace tethrix::platform {
class ParticleSystem;
class RigidBody;
class SceneObject;
}

namespace tethrix {

class TossShardLogic;

/// The point of the bounds of every collider of `body` nearest to `point`; the
/// body's position when it has no enabled collider.
platform::Vector3 ClosestPointOnBodyBounds(const platform::RigidBody& body, const platform::Vector3& point);

/// Breaks `helicopter` apart: the wreck from `wreckPrefab` takes its place and shatters, the
/// explosion `blow` (if any) is left in the scene and plays, and the helicopter is deactivated.
/// Returns the wreck's root (empty when the prefab is not set).
platform::Handle<TossShardLogic> BreakApart(platform::SceneObject& helicopter, const platform::TemplateRef& wreckPrefab,
                                            platform::ParticleSystem* blow);

}  // namespace tethrix
