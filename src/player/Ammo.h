#pragma once
// Base of every projectile the launcher fires: damage and kick-back numbers,
// the spinning model, the homing flight and the first-collision handling.
// Copies wait inactive in the launcher's queue and wake when they are fired.

#include "fx/Rotator.h"
#include "player/AmmoModifier.h"
#include "player/AmmoType.h"
#include "platform/base/Handle.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/TemplateRef.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

#include <vector>

namespace tethrix::platform {
class Collider;
class RigidBody;
struct Collision;
}  // namespace tethrix::platform

namespace tethrix {

class Ammo : public platform::Component {
public:
    tethrix::AmmoType GetAmmoType() const { return ammoType; }
    /// Template of the model shown in the player's hand (root carries a LocalAmmoMesh).
    const platform::TemplateRef& AmmoMesh() const { return ammoMesh; }
    /// The projectile's own visible model; null when not authored or gone.
    platform::Transform* AmmoMeshLocal() const { return ammoMeshLocal ? &ammoMeshLocal->GetTransform() : nullptr; }
    /// Null before the projectile woke, or when it has no body.
    platform::RigidBody* Rigidbody() const;
    platform::Collider* GetCollider() const;
    float Damage() const { return damage; }
    float KickBackForce() const { return kickBackForce; }
    bool IsHit() const { return isHit; }
    bool IsHoming() const { return moveLoop.IsRunning(); }
    const std::vector<platform::Handle<AmmoModifier>>& AmmoModifiers() const { return _ammoModifiers; }
    /// World rotation of the model at launch.
    platform::Quaternion StartLocalMeshRotation() const { return startLocalMeshRotation; }

    /// Launch: records the model's world rotation, keeps the modifiers and
    /// scales damage and kick-back. `direction` (aim times speed) is for overrides.
    virtual void Init(platform::Vector3 direction, std::vector<platform::Handle<AmmoModifier>> ammoModifiers,
                      float damageCoefficient, float kickBackCoefficient);
    /// Homes on the point `offset` short of `raycastObject`'s origin at `force` units/s until the first collision.
    void SetRaycastObject(platform::Vector3 offset, platform::Handle<platform::SceneObject> raycastObject, float force);
    /// Stops the spin and gives the model back its launch rotation.
    void DisableRotation();
    void DamageCoefficient(float value) { damage *= value; }
    void SetKickBackForceCoefficient(float value) { kickBackForce *= value; }

    // Authored.
    tethrix::AmmoType ammoType = tethrix::AmmoType::Knife;
    float damage = 40;
    float kickBackForce = 20;
    platform::TemplateRef ammoMesh;
    platform::Handle<platform::SceneObject> ammoMeshLocal;
    platform::Handle<Rotator> rotator;  ///< may be empty

protected:
    void OnCreate() override;  // finds the first body and collider in the hierarchy
    void OnCollisionBegin(const platform::Collision& collision) override;
    /// The first collision: stops homing and the spin. Overrides call this first.
    virtual void GetCollision(const platform::Collision& other);

private:
    platform::FrameTask Move(platform::Vector3 offset, platform::Handle<platform::SceneObject> raycastObject,
                             float force);

    bool isHit = false;
    platform::Handle<platform::RigidBody> rigidbody;
    platform::Handle<platform::Collider> collider;
    platform::Quaternion startLocalMeshRotation{1, 0, 0, 0};
    std::vector<platform::Handle<AmmoModifier>> _ammoModifiers;
    platform::TaskHandle moveLoop;
};

/// Registers the fields every projectile type shares; returns the builder for the type's own fields:
///     RegisterAmmoFields(registry.Component<Rope>("Rope")).Field("ropePoint", &Rope::ropePoint);
template <class T>
platform::TypeBuilder<T> RegisterAmmoFields(platform::TypeBuilder<T> builder) {
    builder.Field("ammoType", &Ammo::ammoType)
        .Field("damage", &Ammo::damage)
        .Field("kickBackForce", &Ammo::kickBackForce)
        .Field("ammoMesh", &Ammo::ammoMesh)
        .Field("ammoMeshLocal", &Ammo::ammoMeshLocal)
        .Field("rotator", &Ammo::rotator);
    return builder;
}

}  // namespace tethrix
