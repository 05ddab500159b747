/*
 * Passes an explosion's damage to the actor; without one, nothing happens.
 */
#include "bodyparts/HipBodyPart.h"

#include "enemies/Actor.h"

namespace tethrix {

void HipBodyPart::BlowUp(const BlowUpData& blowUpData) {
    if (actor) actor->Hit(blowUpData.BlowDamage());
}

}  // namespace tethrix
