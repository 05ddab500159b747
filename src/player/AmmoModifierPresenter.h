#pragma once
// Shows the modifier a hand model carries by switching particle effects on.

#include "player/AmmoModifier.h"
#include "platform/base/Handle.h"
#include "platform/render/ParticleSystem.h"

namespace tethrix {

class AmmoModifierPresenter {
public:
    /// None hides both effects; the other kinds switch their own effect on and leave the other as it is.
    /// Throws std::out_of_range naming "modifierType" for a value outside the enumeration.
    void PresentModifier(ModifierType modifierType);
    /// Deactivates the objects of both particle systems.
    void DisableVizualizeModificators();

    // Authored.
    platform::Handle<platform::ParticleSystem> grenadeModifierParticle;
    platform::Handle<platform::ParticleSystem> oneShotModifierParticle;
};

}  // namespace tethrix
