/*
 * Reads the player's setting afresh on each call, then looks up the haptics device of the current
 * world; without one the request is dropped silently.
 */
#include "services/MyVibration.h"

#include "core/Settings.h"
#include "platform/scene/World.h"

namespace tethrix {

void MyVibration::Haptic(HapticKind kind) {
    if (!Settings::VibrationEnabled()) return;
    auto* device = platform::World::Current().GetSubsystem<platform::HapticsDevice>();
    if (!device) return;
    if (kind == HapticKind::Selection)
        device->Vibrate(kSelectionMilliseconds);
    else
        device->Play(kind);
}

}  // namespace tethrix
