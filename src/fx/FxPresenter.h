#pragma once
// The one place that knows the effect templates. When created it makes one
// pool per kind of effect under "[POOLS]" and pre-warms it (64 inactive
// effects in all); gameplay code then asks for an effect at a world point. An
// effect goes back to its pool by itself once its particles have stopped
// (FxPool).

#include "core/Singleton.h"
#include "fx/PoolType.h"
#include "platform/base/Handle.h"
#include "platform/math/Math.h"
#include "platform/render/ParticleSystem.h"

#include <string_view>

namespace tethrix {

class FxPresenter : public Singleton<FxPresenter> {
public:
    static constexpr std::string_view kTypeName = "FxPresenter";

    // Each request takes one instance from its pool and places it at `point`,
    // unrotated, at the scene root.
    void SpawnDustParticle(const platform::Vector3& point);
    void SpawnDisconnectParticle(const platform::Vector3& point);
    void SpawnArmorDisconnectParticle(const platform::Vector3& point);
    void SpawnBodyPartDisconnectFxParticle(const platform::Vector3& point);
    void SpawnEnemyHitFxParticle(const platform::Vector3& point);
    void SpawnEnemyHeadHitFxParticle(const platform::Vector3& point);
    void SpawnExplosionNovaFireParticle(const platform::Vector3& point);

    // Authored templates: objects of the scene carrying the effect's particle
    // system and, on the same object, the FxPool kind that returns it.
    platform::Handle<platform::ParticleSystem> enemyHitFx;
    platform::Handle<platform::ParticleSystem> explosionNovaFirePrefab;
    platform::Handle<platform::ParticleSystem> enemyHeadHitFx;
    platform::Handle<platform::ParticleSystem> dustPrefab;
    platform::Handle<platform::ParticleSystem> disconnectFXPrefab;
    platform::Handle<platform::ParticleSystem> armorDisconnect;
    platform::Handle<platform::ParticleSystem> bodyPartDisconnect;

    static constexpr int kPrewarmCount = 10;
    static constexpr int kBodyPartPrewarmCount = 4;

protected:
    void OnCreate() override;  // makes and pre-warms the seven pools

private:
    void Prewarm(PoolType id, const platform::Handle<platform::ParticleSystem>& prefab, int count);
    void Spawn(PoolType id, const platform::Handle<platform::ParticleSystem>& prefab, const platform::Vector3& point);
};

}  // namespace tethrix
