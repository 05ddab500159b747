/*
 * Supplies the arm's pull count, damage and loss report to the counting in RootLimbPart.
 */
#include "bodyparts/RootHand.h"

#include "enemies/Actor.h"

namespace tethrix {

void RootHand::OnCreate() {
    RootLimbPart::OnCreate();
    if (actor) amountMagneticBeforeDicsonnect = actor->DamageData().HandAmountMagneticBeforeDicsonnect;
}

void RootHand::LimbHit() {
    if (actor) actor->Hit(actor->DamageData().HandConnectDamage);
}

void RootHand::LimbLost() {
    // The side goes along, whereas a lost leg is reported without one.
    if (actor) actor->HandDisconnect(isLeft);
}

float RootHand::DisconnectDamage() const { return actor ? actor->DamageData().HandDisconnectDamage : 0; }

}  // namespace tethrix
