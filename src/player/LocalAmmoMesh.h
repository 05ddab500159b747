#pragma once
// The ammunition model the player holds in the hand between shots.

#include "player/AmmoModifierPresenter.h"
#include "platform/scene/Component.h"

namespace tethrix {

class LocalAmmoMesh : public platform::Component {
public:
    bool CanActivateParticle() const { return canActivateParticle; }
    /// Made with the component; its particle references are not authored.
    tethrix::AmmoModifierPresenter& GetAmmoModifierPresenter() { return ammoModifierPresenter; }

    // Authored.
    bool canActivateParticle = false;

private:
    tethrix::AmmoModifierPresenter ammoModifierPresenter;
};

}  // namespace tethrix
