#pragma once
// The scene's directional light. Without one, lit surfaces get the ambient light only.

#include "platform/scene/Component.h"

namespace tethrix::platform {

/// The scene's directional light: it shines along its object's forward axis.
class Light : public Component {
public:
    Color color{1, 0.96f, 0.9f, 1};
    float intensity = 1;

    /// The first active, enabled light of the current world, or null.
    static Light* Main();
    /// The same in a given world.
    static Light* MainIn(const World& world);
};

}  // namespace tethrix::platform
