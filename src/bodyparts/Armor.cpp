/*
 * Supplies armour's own first step for the pull loop inherited from BodyPart.
 */
#include "bodyparts/Armor.h"

#include "fx/FxPresenter.h"
#include "platform/scene/SceneObject.h"

namespace tethrix {

void Armor::StartMagnetic(const MagneticData&) {
    FxPresenter::Instance().SpawnArmorDisconnectParticle(HookPoint());
    // The loop drives the piece by velocity, which a kinematic body would not follow.
    if (rigidbody) rigidbody->isKinematic = false;
    GetTransform().SetParent(nullptr, true);
}

}  // namespace tethrix
