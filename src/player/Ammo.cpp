/*
 * Carries a projectile from launch to its first collision. Init stores the launch rotation and
 * scales the numbers, SetRaycastObject may start a task that steers the body every frame, and the
 * first collision ends both the homing and the spin.
 */
#include "player/Ammo.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"

#include <utility>

namespace tethrix {

using platform::Vector3;

platform::RigidBody* Ammo::Rigidbody() const { return rigidbody.Get(); }

platform::Collider* Ammo::GetCollider() const { return collider.Get(); }

void Ammo::OnCreate() {
    rigidbody = GetComponentInChildren<platform::RigidBody>(true);
    collider = GetComponentInChildren<platform::Collider>(true);
}

void Ammo::Init(Vector3 /*direction*/, std::vector<platform::Handle<AmmoModifier>> ammoModifiers,
                float damageCoefficient, float kickBackCoefficient) {
    if (platform::Transform* model = AmmoMeshLocal()) startLocalMeshRotation = model->Rotation();
    // Appends to the modifiers already held; it does not replace them.
    _ammoModifiers.insert(_ammoModifiers.end(), std::make_move_iterator(ammoModifiers.begin()),
                          std::make_move_iterator(ammoModifiers.end()));
    // Scales in place, so calls add up: 40 at 1.5 gives 60, and a second Init at 1.5 gives 90.
    damage *= damageCoefficient;
    kickBackForce *= kickBackCoefficient;
}

void Ammo::SetRaycastObject(Vector3 offset, platform::Handle<platform::SceneObject> raycastObject, float force) {
    moveLoop = StartTask(Move(offset, std::move(raycastObject), force));
}

platform::FrameTask Ammo::Move(Vector3 offset, platform::Handle<platform::SceneObject> raycastObject, float force) {
    // Aims at the touched point, carried along when the touched object moves;
    // an object that goes away leaves the projectile on its last course.
    while (raycastObject && rigidbody) {
        const Vector3 target = raycastObject->GetTransform().Position() - offset;
        // Normalizing makes the speed equal to force at any distance; only the direction follows
        // the target.
        rigidbody->SetVelocity(platform::Normalize(target - GetTransform().Position()) * force);
        co_await platform::NextFrame{};
    }
}

void Ammo::OnCollisionBegin(const platform::Collision& collision) {
    if (isHit) return;
    // Set before the handling, so later contacts are ignored.
    isHit = true;
    GetCollision(collision);
}

void Ammo::GetCollision(const platform::Collision& /*other*/) {
    // Left running, the task would overwrite the velocity after the impact on its next frame.
    if (moveLoop.IsRunning()) StopTask(moveLoop);
    DisableRotation();
}

void Ammo::DisableRotation() {
    if (!rotator) return;
    rotator->SetEnabled(false);
    rotator->GetTransform().SetLocalRotation(platform::kIdentity);
    // Sets a world rotation, so it has to follow the rotator's reset, which would otherwise turn a
    // model placed below it.
    if (platform::Transform* model = AmmoMeshLocal()) model->SetRotation(startLocalMeshRotation);
}

}  // namespace tethrix
