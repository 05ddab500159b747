#pragma once
// Base of the hookable objects that are not body parts (thrown objects,
// explosives, the helicopter, route points). Five times a second it measures
// the player's distance to its collider's bounds; while the player is within
// rope reach, IsActive is set and the object's own material instances pulse.
// The end of the game stops the check for good.

#include "objects/IActiveRoped.h"
#include "platform/base/Handle.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Component.h"
#include "platform/tween/TweenHandle.h"

#include <vector>

namespace tethrix {

class Player;
class ShootGun;

class InteractiveObject : public platform::Component, public IActiveRoped {
public:
    bool IsActive = false;  ///< within rope reach of the player

    bool GetIsActive() const override { return IsActive; }
    void SetIsActive(bool value) override { IsActive = value; }

    /// Starts the reach check, unless one is held, no collider is known or the game has ended.
    void TryCheckStart();
    /// Stops the reach check if one runs; always clears IsActive and fades the highlight out.
    void StopCheckFade();
    /// StopCheckFade, and no check starts again for the rest of this object's life.
    void GlobalDisable();
    /// Pulses "_FlashAmount" of every material instance between its value and 0.5, 1 s each way
    /// (towards highlightColor when one is authored).
    void ActiveFlashColor();
    /// Fades "_FlashAmount" of every material instance to 0 over 0.2 s.
    void DeactivateFlashColor();

    bool GlobalEnabled() const { return globalEnabled; }
    bool IsChecking() const { return static_cast<bool>(checkFadeActive); }

    // Authored; when empty, the first collider on the object or below it at creation.
    platform::Handle<platform::Collider> _collider;
    /// Authored: what the highlight brightens the surface towards ("_FlashColor"
    /// of the material instances, set as the pulse starts). Fully transparent
    /// keeps the materials' own flash colour.
    platform::Color highlightColor = platform::Color::Clear();

protected:
    void OnCreate() override;   // fetches the player, launcher and renderers; subscribes GlobalDisable to OnEndGame
    void OnEnable() override;   // TryCheckStart
    void OnDisable() override;  // DeactivateFlashColor

    platform::Handle<Player> player;
    platform::Handle<ShootGun> _shootGun;

private:
    platform::FrameTask CheckFade();

    std::vector<platform::Handle<platform::MeshRenderer>> _meshRenderers;
    platform::SequenceHandle fadeSequance;
    platform::TaskHandle checkFadeActive;
    bool globalEnabled = true;
};

}  // namespace tethrix
