#include "bodyparts/RootLimbPart.h"

#include "enemies/Actor.h"
#include "fx/FxPresenter.h"

namespace tethrix {

void RootLimbPart::DisconnectMuscle() {
    if (_isDisconnected) return;
    --amountMagneticBeforeDicsonnect;
    if (amountMagneticBeforeDicsonnect >= 1) {
        LimbHit();
        return;
    }
    DisconnectedPart::Disconnect();
    if (actor && _muscleRelay) actor->DisconnectMuscle(_muscleRelay->muscleIndex);
    FxPresenter::Instance().SpawnBodyPartDisconnectFxParticle(GetTransform().Position());
    // The limb record may kill the actor here (a second lost limb); the detach damage then lands on a dead enemy.
    LimbLost();
    if (actor) actor->Hit(DisconnectDamage());
    _isDisconnected = true;
}

}  // namespace tethrix
