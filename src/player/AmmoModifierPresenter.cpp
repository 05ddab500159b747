/*
 * Switches the scene objects of two particle effects on or off by modifier kind, passing over an
 * effect whose handle is empty.
 */
#include "player/AmmoModifierPresenter.h"

#include <stdexcept>

namespace tethrix {

namespace {
void SetParticleActive(const platform::Handle<platform::ParticleSystem>& particle, bool active) {
    if (particle) particle->Object().SetActive(active);
}
}  // namespace

void AmmoModifierPresenter::PresentModifier(ModifierType modifierType) {
    switch (modifierType) {
        case ModifierType::None: DisableVizualizeModificators(); return;
        case ModifierType::GrenadeModifier: SetParticleActive(grenadeModifierParticle, true); return;
        case ModifierType::OneShotModifier: SetParticleActive(oneShotModifierParticle, true); return;
    }
    // Each case returns, so control gets here just for a value cast from outside the enumeration,
    // such as 3.
    throw std::out_of_range("modifierType");
}

void AmmoModifierPresenter::DisableVizualizeModificators() {
    SetParticleActive(grenadeModifierParticle, false);
    SetParticleActive(oneShotModifierParticle, false);
}

}  // namespace tethrix
