#pragma once
// Shows a projectile's modifier by recolouring its trails.

#include "player/ModifierPresenterBehaviour.h"
#include "platform/base/Handle.h"
#include "platform/math/Math.h"
#include "platform/render/TrailRenderer.h"

#include <vector>

namespace tethrix {

class AmmoModifierTrailPresenter : public ModifierPresenterBehaviour {
public:
    /// The trail colour of a grenade shot, 8-bit (255, 210, 0, 255).
    static constexpr platform::Color kGrenadeColor{1.0f, 210.0f / 255.0f, 0.0f, 1.0f};

    /// Stores the trails and returns this presenter, for chaining.
    AmmoModifierTrailPresenter& SetTrailRenderer(std::vector<platform::Handle<platform::TrailRenderer>> trailRenderer);
    /// None: white trails; GrenadeModifier: kGrenadeColor; OneShotModifier: unchanged.
    /// Throws std::out_of_range naming "modifierType" for a value outside the enumeration.
    void PresentModifier(ModifierType modifierType) override;
    /// Sets the start and end colour of every trail, in order.
    void ChangeTrailRendererColor(platform::Color color);
    /// Every trail white.
    void DisableVizualizeModificators();

    // Authored.
    std::vector<platform::Handle<platform::TrailRenderer>> _trailRenderer;
};

}  // namespace tethrix
