/*
 * Passes an explosion's damage to the actor; a hip without an actor ignores the blast.
 */
#include "bodyparts/BigHipBodyPart.h"

#include "enemies/Actor.h"

namespace tethrix {

void BigHipBodyPart::BlowUp(const BlowUpData& blowUpData) {
    if (actor) actor->Hit(blowUpData.BlowDamage());
}

}  // namespace tethrix
