#pragma once
// The one way game code asks for a haptic. Plays nothing while the player has
// switched vibration off (Settings::VibrationEnabled).

#include "platform/haptics/HapticsDevice.h"

namespace tethrix {

using HapticKind = platform::HapticKind;

class MyVibration {
public:
    /// A selection is a plain 30 ms vibration; every other kind is the device's haptic of that kind.
    static void Haptic(HapticKind kind);

    static constexpr int kSelectionMilliseconds = 30;
};

}  // namespace tethrix
