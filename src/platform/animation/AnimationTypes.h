#pragma once
// Registers the animation types with the content registry: the Animator and
// CameraShake components, the AnimationClip and AnimatorController assets and
// their records, and the AnimationCurve record for other components' fields.

namespace tethrix::platform {

class ComponentRegistry;

void RegisterAnimationTypes(ComponentRegistry& registry);

}  // namespace tethrix::platform
