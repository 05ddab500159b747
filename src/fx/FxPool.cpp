/*
 * Polls a spawned effect once a second and hands it to the pool named by its kind's Despawn.
 */
#include "fx/FxPool.h"

#include "fx/PoolManager.h"

namespace tethrix {

void FxPool::OnCreate() { particleSystem = GetComponent<platform::ParticleSystem>(); }

void FxPool::OnSpawn() { StartTask(DisableCheck()); }

void FxPool::OnDespawn() { StopAllTasks(); }

// The wait comes first, so a new effect has a full second to start before it is judged. The loop
// has no exit of its own: OnDespawn ends it through StopAllTasks.
platform::FrameTask FxPool::DisableCheck() {
    platform::WaitSeconds second{kCheckSeconds};
    while (true) {
        co_await second;
        // Without a particle system there is nothing left to play.
        if (!particleSystem || particleSystem->IsStopped()) Despawn();
    }
}

void DustParticle::Despawn() { PoolManager::Instance().Despawn(PoolType::DustParticle, Object()); }

void DisconnectParticle::Despawn() { PoolManager::Instance().Despawn(PoolType::DisconnectParticle, Object()); }

void DisconnectArmorParticle::Despawn() { PoolManager::Instance().Despawn(PoolType::ArmorDisconnect, Object()); }

void BodyPartDisconnectParticle::Despawn() {
    PoolManager::Instance().Despawn(PoolType::BodyPartDisconnect, Object());
}

}  // namespace tethrix
