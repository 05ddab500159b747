/*
 * Maps a modifier kind to one colour and writes it to both ends of each trail still there; white
 * is the neutral colour, so None works as a reset.
 */
#include "player/AmmoModifierTrailPresenter.h"

#include <stdexcept>
#include <utility>

namespace tethrix {

AmmoModifierTrailPresenter& AmmoModifierTrailPresenter::SetTrailRenderer(
    std::vector<platform::Handle<platform::TrailRenderer>> trailRenderer) {
    _trailRenderer = std::move(trailRenderer);
    return *this;
}

void AmmoModifierTrailPresenter::PresentModifier(ModifierType modifierType) {
    switch (modifierType) {
        case ModifierType::None: DisableVizualizeModificators(); return;
        case ModifierType::GrenadeModifier: ChangeTrailRendererColor(kGrenadeColor); return;
        // The trails keep whatever colour they had, which is kGrenadeColor if a grenade modifier
        // was presented before without a reset.
        case ModifierType::OneShotModifier: return;
    }
    throw std::out_of_range("modifierType");
}

void AmmoModifierTrailPresenter::ChangeTrailRendererColor(platform::Color color) {
    for (const auto& trail : _trailRenderer) {
        if (!trail) continue;
        trail->startColor = color;
        trail->endColor = color;
    }
}

void AmmoModifierTrailPresenter::DisableVizualizeModificators() { ChangeTrailRendererColor(platform::Color::White()); }

}  // namespace tethrix
