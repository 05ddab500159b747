#include "fx/FxTypes.h"

#include "fx/FxPool.h"
#include "fx/FxPresenter.h"
#include "fx/PoolManager.h"
#include "fx/PoolType.h"
#include "fx/Rotator.h"
#include "fx/SpeedParticle.h"
#include "fx/WinParticle.h"
#include "platform/content/ComponentRegistry.h"

#include <string>
#include <utility>
#include <vector>

namespace tethrix {

void RegisterFxTypes(platform::ComponentRegistry& registry) {
    std::vector<std::pair<std::string, PoolType>> poolTypes;
    for (PoolType type : kPoolTypes) poolTypes.emplace_back(std::string(PoolTypeName(type)), type);
    registry.Enum<PoolType>("PoolType", std::move(poolTypes));

    registry.Component<PoolManager>("PoolManager");
    registry.Component<FxPresenter>("FxPresenter")
        .Field("enemyHitFx", &FxPresenter::enemyHitFx)
        .Field("explosionNovaFirePrefab", &FxPresenter::explosionNovaFirePrefab)
        .Field("enemyHeadHitFx", &FxPresenter::enemyHeadHitFx)
        .Field("dustPrefab", &FxPresenter::dustPrefab)
        .Field("disconnectFXPrefab", &FxPresenter::disconnectFXPrefab)
        .Field("armorDisconnect", &FxPresenter::armorDisconnect)
        .Field("bodyPartDisconnect", &FxPresenter::bodyPartDisconnect);
    registry.Component<FxPool>("FxPool");
    registry.Component<DustParticle>("DustParticle");
    registry.Component<DisconnectParticle>("DisconnectParticle");
    registry.Component<DisconnectArmorParticle>("DisconnectArmorParticle");
    registry.Component<BodyPartDisconnectParticle>("BodyPartDisconnectParticle");
    registry.Component<SpeedParticle>("SpeedParticle")
        .Operation("ParticleOn", &SpeedParticle::ParticleOn);
    registry.Component<WinParticle>("WinParticle")
        .Operation("PlayWinParticle", &WinParticle::PlayWinParticle);
    registry.Component<Rotator>("Rotator").Field("angle", &Rotator::angle);
}

}  // namespace tethrix
