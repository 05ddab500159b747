#pragma once
// The launcher: turns taps on the play area into shots. The first tap of a
// level only starts play; a later tap passes a 0.5 s reload gate, aims a ray
// from the main camera through the pointer, remembers what a 0.1-unit sphere
// swept along it touched and asks the player's hand to throw. At the throw's
// release frame Shoot sends the next ready projectile off from the hand at 30
// units/s, homing on the touched point when there is one.
//
// Sits on the play area's receiver object (PlayAreaReceiver), which hands it
// every press the interface does not take.

#include "core/GameConfig.h"
#include "core/Ref.h"
#include "core/Singleton.h"
#include "player/AmmoContainer.h"
#include "player/AmmoModifier.h"
#include "player/AmmoType.h"
#include "platform/base/Handle.h"
#include "platform/content/TemplateRef.h"
#include "platform/input/PointerEvents.h"
#include "platform/math/Math.h"
#include "platform/math/Ray.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tethrix {

class Ammo;

class ShootGun : public Singleton<ShootGun>, public platform::IPointerDownHandler {
public:
    static constexpr std::string_view kTypeName = "ShootGun";

    static constexpr float kAimSphereRadius = 0.1f;  ///< world units
    static constexpr int kPrewarmCount = 20;         ///< ready copies made when a type is selected
    static constexpr int kGrowCount = 10;            ///< copies added when a shot finds none ready

    /// A tap on the play area.
    void OnPointerDown(const platform::PointerEventData& data) override;
    /// Fires the next ready projectile along Direction; the throw animation's release.
    void Shoot();
    /// Fires the next ready projectile along `shotDirection`, without the haptic.
    void WinShoot(platform::Vector3 shotDirection);
    /// Selects a type: hides every rope view, drops the ready copies, makes 20 new ones, shows the hand model.
    void SetAmmo(AmmoType ammoType);

    /// Whether the next head rope may not break; reading it clears it.
    bool InfinitiBreakRopeDistance();
    /// World units from the hand beyond which a head rope breaks.
    float RopeBreakDistance() const { return ropeBreakDistance; }
    /// Unit direction of the last aiming ray.
    platform::Vector3 Direction() const { return direction; }
    AmmoType CurrentAmmoType() const { return currentAmmoType; }

    std::string GetAmmoIconByType(AmmoType ammoType) const;
    void ClearModifiers() { ammoModifiers.clear(); }
    /// Stores the current type in the preferences under ammoTypeKey (nothing while the key is empty).
    void SaveCurrentAmmo();
    /// Multiplies the boxed value by `newCoefficient` for `time` seconds, then sets it to `defaultValue`.
    platform::FrameTask ChangeCoefficientTimer(std::shared_ptr<Ref<float>> value, float defaultValue,
                                               float newCoefficient, float time);
    static void SetDefaultCoefficient(Ref<float>& value, float defaultValue) { value.SetValue(defaultValue); }

    // State, for the projectiles and the interface.
    bool CanShoot() const { return canShoot; }
    int ReadyAmmoCount() const { return static_cast<int>(ammos.size()); }
    /// The front of the ready queue: the copy the next shot fires; null when none is ready.
    Ammo* NextAmmo() const;
    const platform::TemplateRef& CurrentAmmo() const { return currentAmmo; }
    bool IsRaycastObject() const { return isRaycastObject; }
    platform::SceneObject* RaycastObject() const { return raycastObject.Get(); }
    /// From the touched point to the touched object's origin.
    platform::Vector3 Offset() const { return offset; }
    const platform::Ray& AimRay() const { return ray; }
    const std::shared_ptr<Ref<float>>& Force() const { return force; }
    const std::shared_ptr<Ref<float>>& DamageCoefficientRef() const { return damageCoefficient; }
    const std::shared_ptr<Ref<float>>& KickBackForceCoefficient() const { return kickBackForceCoefficient; }

    // Authored.
    std::shared_ptr<const GameConfig> _gameConfig;
    std::shared_ptr<const AmmoContainer> ammoContainer;

    float reloadTime = 0.5f;  ///< seconds between accepted taps
    float defaultKickBackForce = 1;
    float defaultForceValue = 30;  ///< world units per second
    float defaultDamageCoefficientVelue = 1;
    std::vector<platform::Handle<AmmoModifier>> ammoModifiers;  ///< passed to every projectile fired
    std::string ammoTypeKey;

protected:
    void OnCreate() override;

private:
    /// Closes the gate and starts the reload; false while the gate is closed.
    bool TryShoot();
    platform::FrameTask Reload();
    void AddAmmos(int count);
    /// The front of the queue, activated; grows the queue first when it is empty. Null when there is nothing to make.
    Ammo* TakeAmmo();
    void AmmoPreShootInit(platform::Vector3 shotDirection, Ammo& ammo);
    void Fire(platform::Vector3 shotDirection, bool haptic);

    platform::Handle<platform::Camera> mainCamera;
    float ropeBreakDistance = 0;
    std::shared_ptr<Ref<float>> kickBackForceCoefficient;
    std::shared_ptr<Ref<float>> force;
    std::shared_ptr<Ref<float>> damageCoefficient;
    bool canShoot = true;
    platform::TemplateRef currentAmmo;
    platform::Vector3 direction{0, 0, 0};
    platform::Vector3 offset{0, 0, 0};
    platform::Handle<platform::SceneObject> raycastObject;
    AmmoType currentAmmoType = AmmoType::Knife;
    platform::Ray ray;
    bool isWinGame = false;
    bool isRaycastObject = false;
    std::deque<platform::Handle<Ammo>> ammos;
    bool infinitiBreakRopeDistance = false;
};

}  // namespace tethrix
