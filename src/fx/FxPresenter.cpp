/*
 * Fills one pool per effect kind on creation, then serves requests for effects at a point. Each
 * public method pairs a pool id with its authored template and leaves the rest to the private
 * Spawn. The pairs must match those in OnCreate, because each pool is filled from the template
 * named there.
 */
#include "fx/FxPresenter.h"

#include "fx/PoolManager.h"

namespace tethrix {

using platform::Handle;
using platform::ParticleSystem;
using platform::Vector3;

void FxPresenter::OnCreate() {
    Prewarm(PoolType::EnemyHitFx, enemyHitFx, kPrewarmCount);
    Prewarm(PoolType::ExplosionNovaFire, explosionNovaFirePrefab, kPrewarmCount);
    Prewarm(PoolType::EnemyHeadHitFx, enemyHeadHitFx, kPrewarmCount);
    Prewarm(PoolType::DustParticle, dustPrefab, kPrewarmCount);
    Prewarm(PoolType::DisconnectParticle, disconnectFXPrefab, kPrewarmCount);
    Prewarm(PoolType::ArmorDisconnect, armorDisconnect, kPrewarmCount);
    // Six pools of 10 and this one of 4 make 6 * 10 + 4 = 64 effects.
    Prewarm(PoolType::BodyPartDisconnect, bodyPartDisconnect, kBodyPartPrewarmCount);
}

// Populate takes the scene object, so it is fetched from the particle system here. An unset
// template still gets its AddPool call, and null is passed on as the object.
void FxPresenter::Prewarm(PoolType id, const Handle<ParticleSystem>& prefab, int count) {
    ParticleSystem* system = prefab.Get();
    PoolManager::Instance()
        .AddPool(id, true)
        .Populate(system ? &system->Object() : nullptr, count, platform::vec::Zero, platform::kIdentity, nullptr);
}

// Nothing is returned, so a caller cannot move or stop the effect later; its way back is up to the
// FxPool component on it.
void FxPresenter::Spawn(PoolType id, const Handle<ParticleSystem>& prefab, const Vector3& point) {
    PoolManager::Instance().Spawn(id, prefab.Get(), point, platform::kIdentity, nullptr);
}

void FxPresenter::SpawnDustParticle(const Vector3& point) { Spawn(PoolType::DustParticle, dustPrefab, point); }

void FxPresenter::SpawnDisconnectParticle(const Vector3& point) {
    Spawn(PoolType::DisconnectParticle, disconnectFXPrefab, point);
}

void FxPresenter::SpawnArmorDisconnectParticle(const Vector3& point) {
    Spawn(PoolType::ArmorDisconnect, armorDisconnect, point);
}

void FxPresenter::SpawnBodyPartDisconnectFxParticle(const Vector3& point) {
    Spawn(PoolType::BodyPartDisconnect, bodyPartDisconnect, point);
}

void FxPresenter::SpawnEnemyHitFxParticle(const Vector3& point) { Spawn(PoolType::EnemyHitFx, enemyHitFx, point); }

void FxPresenter::SpawnEnemyHeadHitFxParticle(const Vector3& point) {
    Spawn(PoolType::EnemyHeadHitFx, enemyHeadHitFx, point);
}

void FxPresenter::SpawnExplosionNovaFireParticle(const Vector3& point) {
    Spawn(PoolType::ExplosionNovaFire, explosionNovaFirePrefab, point);
}

}  // namespace tethrix
