/*
 * Carries a shot through two separate moments: a press closes the gate, stores the direction,
 * touched object and offset, and starts the throw animation; Shoot later reads those stored values
 * when it launches a copy. Copies wait inactive in a queue that SetAmmo rebuilds and TakeAmmo
 * drains and refills. OnCreate has to run first, because it makes the shared boxes for speed,
 * damage and kickback that a launch reads.
 */
#include "player/ShootGun.h"

#include "flow/GameLoop.h"
#include "objects/InteractiveObject.h"
#include "platform/content/TemplateRef.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/World.h"
#include "player/Ammo.h"
#include "player/Player.h"
#include "rope/RopeController.h"
#include "route/EnemyHandler.h"
#include "services/MyVibration.h"

#include <string>

namespace tethrix {

using platform::Vector3;

void ShootGun::OnCreate() {
    // Shared boxes rather than plain floats: code holding Force() or a running
    // ChangeCoefficientTimer changes the same value that AmmoPreShootInit reads at launch, so a
    // change reaches the next shot.
    kickBackForceCoefficient = std::make_shared<Ref<float>>(defaultKickBackForce);
    force = std::make_shared<Ref<float>>(defaultForceValue);
    damageCoefficient = std::make_shared<Ref<float>>(defaultDamageCoefficientVelue);
    mainCamera = platform::Camera::Main();
    // Once every enemy is dead taps stop shooting; a reload still running reopens the gate when it ends.
    EnemyHandler::Instance().OnAllActorsDead.Add(this, [this] { canShoot = false; });

    if (!_gameConfig) platform::Log::Error("ShootGun: no game configuration; using the default rope break distance");
    ropeBreakDistance = _gameConfig ? _gameConfig->RopeBreakDistance() : GameConfig{}.RopeBreakDistance();

    if (!ammoContainer) {
        platform::Log::Error("ShootGun: no ammunition container");
        return;
    }
    // The asset is shared with every scene that names it; the launcher keys its own copy.
    auto container = std::make_shared<AmmoContainer>(*ammoContainer);
    if (!container->Init()) return;
    ammoContainer = std::move(container);

    currentAmmoType = AmmoType::Rope;
    SetAmmo(AmmoType::Rope);
}

void ShootGun::SetAmmo(AmmoType ammoType) {
    RopeController::Instance().ClearAllRopes();
    for (const auto& ammo : ammos)
        if (ammo) GetWorld().Destroy(&ammo->Object());
    ammos.clear();

    currentAmmoType = ammoType;
    // Must be set before AddAmmos, which instantiates currentAmmo and checks copies against
    // currentAmmoType. With no template the old copies are already gone, so the queue is left
    // empty.
    currentAmmo = ammoContainer ? ammoContainer->GetAmmoByType(ammoType) : platform::TemplateRef{};
    if (!currentAmmo) {
        platform::Log::Error("ShootGun: the ammunition container has no " + std::string(AmmoTypeName(ammoType)));
        return;
    }
    AddAmmos(kPrewarmCount);
    if (Ammo* next = NextAmmo()) Player::Instance().SetAmmo(*next);
}

void ShootGun::AddAmmos(int count) {
    platform::World& world = GetWorld();
    // Built inside one batch and deactivated before it closes: a ready copy
    // wakes only when it is fired.
    world.BeginConstruction();
    for (int i = 0; i < count; ++i) {
        platform::SceneObject* copy = platform::Instantiate(currentAmmo);
        // Failures leave the loop with break, not return, so EndConstruction still closes the
        // batch. Copies made before the failure stay queued.
        if (!copy) break;
        copy->SetActive(false);
        Ammo* ammo = copy->GetComponent<Ammo>();
        if (!ammo) {
            platform::Log::Error("ShootGun: " + currentAmmo.Path() + " has no Ammo on its root");
            world.Destroy(copy);
            break;
        }
        // Checked on the first copy only, so a batch of 20 logs one warning, not 20; mismatched
        // copies are still queued.
        if (ammo->GetAmmoType() != currentAmmoType && i == 0)
            platform::Log::Warning("ShootGun: " + currentAmmo.Path() + " is listed as " +
                                   std::string(AmmoTypeName(currentAmmoType)) + " but is " +
                                   std::string(AmmoTypeName(ammo->GetAmmoType())));
        ammos.emplace_back(ammo);
    }
    world.EndConstruction();
}

Ammo* ShootGun::NextAmmo() const {
    for (const auto& ammo : ammos)
        if (ammo) return ammo.Get();
    return nullptr;
}

Ammo* ShootGun::TakeAmmo() {
    // Copies destroyed behind the launcher's back are skipped.
    while (!ammos.empty() && !ammos.front()) ammos.pop_front();
    // An empty queue grows by 10 and gives up one, leaving 9 ready. If nothing could be made, the
    // second check returns null.
    if (ammos.empty() && currentAmmo) AddAmmos(kGrowCount);
    if (ammos.empty()) return nullptr;
    Ammo* ammo = ammos.front().Get();
    ammos.pop_front();
    ammo->Object().SetActive(true);
    return ammo;
}

void ShootGun::OnPointerDown(const platform::PointerEventData& /*data*/) {
    GameLoop& gameLoop = GameLoop::Instance();
    if (!gameLoop.IsStartedGame()) {
        gameLoop.StartGame();
        return;
    }
    if (!TryShoot()) return;
    if (isWinGame) return;

    if (!mainCamera) mainCamera = platform::Camera::Main();
    if (!mainCamera) {
        platform::Log::Error("ShootGun: no main camera to aim with");
        return;
    }
    ray = mainCamera->PointerToRay(platform::Input::PointerPosition());
    direction = ray.direction;

    platform::RaycastHit hit;
    if (platform::Physics::SphereCast(ray, kAimSphereRadius, hit) && hit.collider) {
        auto* interactive = hit.collider->GetComponentInParent<InteractiveObject>();
        // This flag outlives the shot: it holds until InfinitiBreakRopeDistance reads it.
        if (interactive && interactive->IsActive) infinitiBreakRopeDistance = true;
        platform::Transform* touched = hit.GetTransform();
        // Points from the hit to the object's origin: origin (2, 0, 5) and hit (2, 1, 4) give (0,
        // -1, 1).
        offset = touched->Position() - hit.point;
        raycastObject = &touched->Object();
        isRaycastObject = true;
    }
    Player::Instance().ShootAnimation();
}

bool ShootGun::TryShoot() {
    if (!canShoot) return false;
    canShoot = false;
    StartTask(Reload());
    return true;
}

platform::FrameTask ShootGun::Reload() {
    co_await platform::WaitSeconds{reloadTime};
    // Restores the hand model that Fire hid, at the same moment the gate reopens.
    canShoot = true;
    Player::Instance().ActiveAmmo(true);
}

void ShootGun::Shoot() { Fire(direction, true); }

void ShootGun::WinShoot(Vector3 shotDirection) { Fire(shotDirection, false); }

void ShootGun::Fire(Vector3 shotDirection, bool haptic) {
    Player& player = Player::Instance();
    player.ActiveAmmo(false);
    Ammo* ammo = TakeAmmo();
    if (!ammo) return;
    ammo->GetTransform().SetPosition(player.AmmoHandPoint().Position());
    if (haptic) MyVibration::Haptic(HapticKind::LightImpact);
    AmmoPreShootInit(shotDirection, *ammo);
}

void ShootGun::AmmoPreShootInit(Vector3 shotDirection, Ammo& ammo) {
    ammo.GetTransform().SetRotation(platform::FromToRotation(GetTransform().Forward(), shotDirection));
    // With force 30 and direction (0, 0, 1) the velocity is (0, 0, 30). The same speed goes to the
    // body, Init and SetRaycastObject, so they agree.
    const float speed = force->Value();
    if (platform::RigidBody* body = ammo.Rigidbody()) body->SetVelocity(shotDirection * speed);
    ammo.Init(shotDirection * speed, ammoModifiers, damageCoefficient->Value(), kickBackForceCoefficient->Value());
    if (isRaycastObject) {
        ammo.SetRaycastObject(offset, raycastObject, speed);
        // Clearing the flag uses up the touched target, so a later shot without a new hit flies
        // without one.
        isRaycastObject = false;
    }
}

bool ShootGun::InfinitiBreakRopeDistance() {
    const bool value = infinitiBreakRopeDistance;
    infinitiBreakRopeDistance = false;
    return value;
}

std::string ShootGun::GetAmmoIconByType(AmmoType ammoType) const {
    return ammoContainer ? ammoContainer->GetIconByType(ammoType) : std::string{};
}

void ShootGun::SaveCurrentAmmo() {
    if (ammoTypeKey.empty()) return;
    // Saved as the enumerator's number, so reordering AmmoType changes what stored preferences
    // mean.
    platform::Preferences::Current().SetInt(ammoTypeKey, static_cast<int>(currentAmmoType));
}

platform::FrameTask ShootGun::ChangeCoefficientTimer(std::shared_ptr<Ref<float>> value, float defaultValue,
                                                     float newCoefficient, float time) {
    // The shared_ptr is taken by value, so the box stays alive across the wait. A force of 30 with
    // coefficient 2 runs at 60 until the time is up, then becomes defaultValue outright, whatever
    // it held in between.
    value->SetValue(value->Value() * newCoefficient);
    co_await platform::WaitSeconds{time};
    SetDefaultCoefficient(*value, defaultValue);
}

}  // namespace tethrix
