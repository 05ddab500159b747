#pragma once
// The device's haptics: patterned haptics by kind and plain vibrations. Game
// code reaches it as a world subsystem (World::GetSubsystem<HapticsDevice>()).

#include "platform/scene/World.h"

#include <string_view>

namespace tethrix::platform {

enum class HapticKind {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
    None,
};

std::string_view HapticKindName(HapticKind kind);

class HapticsDevice : public Subsystem {
public:
    /// Plays the device's haptic pattern of `kind`.
    virtual void Play(HapticKind kind) = 0;
    /// A plain vibration of the whole device.
    virtual void Vibrate(int milliseconds) = 0;
};

/// Desktop machines cannot vibrate: each request becomes a debug log line.
class DesktopHaptics final : public HapticsDevice {
public:
    void Play(HapticKind kind) override;
    void Vibrate(int milliseconds) override;
};

}  // namespace tethrix::platform
