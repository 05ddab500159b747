#pragma once
// Marks where the player stands for a wave. The player faces along this
// transform's negative up axis while the wave lasts.

#include "platform/scene/Component.h"

namespace tethrix {

class WavePoint : public platform::Component {};

}  // namespace tethrix
