#include "bodyparts/RootLimbPart.h"

#include "enemies/Actor.h"
#include "fx/FxPresenter.h"
#include "platform/log/Log.h"

#include <fmt/format.h>

namespace tethrix {

void RootLimbPart::DisconnectMuscle() {
    if (_isDisconnected) return;
    --amountMagneticBeforeDicsonnect;
    if (amountMagneticBeforeDicsonnect >= 1) {
        LimbHit();
        return;
    }
    platform::Log::Info(fmt::format("Disconnect {0} of {1}", Object().Name(), actor ? actor->Object().Name() : "?"));
    DisconnectedPart::Disconnect();
    if (actor && _muscleRelay) actor->DisconnectMuscle(_muscleRelay->muscleIndex);
    FxPresenter::Instance().SpawnBodyPartDisconnectFxParticle(GetTransform().Position());
    // The limb record may kill the actor here (a second lost limb); the detach damage then lands on a dead enemy.
    LimbLost();
    if (actor) actor->Hit(DisconnectDamage());
    _isDisconnected = true;
}

}  // namespace tethrix
