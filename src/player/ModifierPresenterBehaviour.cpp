/*
 * Stores the projectile as a handle for derived presenters, whose overrides do the actual showing.
 */
#include "player/ModifierPresenterBehaviour.h"

#include "player/Ammo.h"

namespace tethrix {

void ModifierPresenterBehaviour::Init(Ammo& ammo) { currentAmmo = &ammo; }

void ModifierPresenterBehaviour::PresentModifier(ModifierType) {}

}  // namespace tethrix
