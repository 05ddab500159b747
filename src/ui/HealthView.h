#pragma once
// The player's health on screen: an image whose fill amount is the share of
// the health the player started the level with, refilled after every blow.
// Below `lowShare` the fill takes `lowColor`, so the last blows stand out.

#include "platform/base/Handle.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/Image.h"

namespace tethrix {

class HealthView : public platform::Component {
public:
    platform::Handle<platform::Image> fill;      ///< authored
    platform::Color lowColor{1, 0.35f, 0.3f, 1};  ///< authored
    float lowShare = 0.35f;                     ///< authored

    /// Fills the bar with the player's health over its health at the start.
    void Refresh();

protected:
    void OnStart() override;  // takes the starting health and the fill's colour, listens to the player's hits

private:
    float startHealth = 0;
    platform::Color fullColor{1, 1, 1, 1};
};

}  // namespace tethrix
