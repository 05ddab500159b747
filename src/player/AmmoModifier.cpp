/*
 * Gives both hooks empty bodies, so a derived modifier can override just one.
 */
#include "player/AmmoModifier.h"

namespace tethrix {

void AmmoModifier::PreShootActivate(const ModifierData&) {}

void AmmoModifier::PostShootActivate(const ModifierData&) {}

}  // namespace tethrix
