#pragma once
// Flashes an interface image whenever the player is hit: its alpha goes to 0.5
// in 0.2 s and back to the authored alpha in another 0.2 s. Sits on the image.

#include "platform/base/Handle.h"
#include "platform/scene/Component.h"
#include "platform/tween/TweenHandle.h"
#include "platform/ui/Image.h"

namespace tethrix {

class Player;

class DamageView : public platform::Component {
public:
    static constexpr float kFlashAlpha = 0.5f;
    static constexpr float kFlashHalf = 0.2f;  ///< seconds out, and again back

    /// Flashes from the authored alpha; a hit during a flash starts it over, so
    /// the image always comes back to the authored alpha.
    void GetDamage();

protected:
    void OnCreate() override;  // takes its image and the player, subscribes to OnGetDamage

private:
    platform::Handle<platform::Image> _image;
    platform::Handle<Player> _player;
    float authoredAlpha = 1;  ///< the image's alpha at creation
    platform::TweenHandle flash;
};

}  // namespace tethrix
