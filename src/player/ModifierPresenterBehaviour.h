#pragma once
// Base of the presenters that show a projectile's modifier on the projectile itself.

#include "player/AmmoModifier.h"
#include "platform/base/Handle.h"

namespace tethrix {

class Ammo;

class ModifierPresenterBehaviour {
public:
    virtual ~ModifierPresenterBehaviour() = default;

    /// Sets the projectile this presenter shows.
    void Init(Ammo& ammo);
    /// Does nothing in the base.
    virtual void PresentModifier(ModifierType modifierType);

protected:
    platform::Handle<Ammo> currentAmmo;
};

}  // namespace tethrix
