#pragma once
// Modifiers change what a shot does: each one gets a hook before and after a
// shot lands. The launcher hands its list to every projectile it fires; the
// base modifier does nothing.

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

#include <cstdint>

namespace tethrix::platform {
class Collider;
}

namespace tethrix {

class IHittable;

enum class ModifierType : std::int32_t {
    None = 0,
    GrenadeModifier = 1,
    OneShotModifier = 2,
};

/// One hit, as a modifier's hooks see it. The pointers are valid for the hook call only.
class ModifierData {
public:
    ModifierData(const platform::Collider* hitCollider, float hitDamage, platform::Vector3 hitPoint,
                 IHittable* hitThing)
        : collision(hitCollider), contactPoint(hitPoint), damage(hitDamage), hittable(hitThing) {}

    /// The collider that was hit.
    const platform::Collider* Collision() const { return collision; }
    /// World point of the hit.
    platform::Vector3 ContactPoint() const { return contactPoint; }
    float Damage() const { return damage; }
    /// The damageable thing that was hit; null when the hit was not on one.
    IHittable* Hittable() const { return hittable; }

private:
    const platform::Collider* collision;
    platform::Vector3 contactPoint;
    float damage;
    IHittable* hittable;
};

/// Base of the modifiers; lives on a scene object like any component.
class AmmoModifier : public platform::Component {
public:
    virtual void PreShootActivate(const ModifierData& modifierData);
    virtual void PostShootActivate(const ModifierData& modifierData);
};

}  // namespace tethrix
