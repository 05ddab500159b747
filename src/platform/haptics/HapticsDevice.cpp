/*
 * Backs haptics on machines without a vibration motor by turning each request into a debug log
 * line, and supplies the kind names that those lines print.
 */
#include "platform/haptics/HapticsDevice.h"

#include "platform/log/Log.h"

namespace tethrix::platform {

std::string_view HapticKindName(HapticKind kind) {
    switch (kind) {
        case HapticKind::Selection: return "Selection";
        case HapticKind::Success: return "Success";
        case HapticKind::Warning: return "Warning";
        case HapticKind::Failure: return "Failure";
        case HapticKind::LightImpact: return "LightImpact";
        case HapticKind::MediumImpact: return "MediumImpact";
        case HapticKind::HeavyImpact: return "HeavyImpact";
        case HapticKind::RigidImpact: return "RigidImpact";
        case HapticKind::SoftImpact: return "SoftImpact";
        case HapticKind::None: return "None";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer. The
    // switch has no default, so compilers can warn when a new kind lacks a name.
    return "None";
}

void DesktopHaptics::Play(HapticKind kind) { Log::Debug(Format("haptics: {0}", HapticKindName(kind))); }

void DesktopHaptics::Vibrate(int milliseconds) { Log::Debug(Format("haptics: vibrate {0} ms", milliseconds)); }

}  // namespace tethrix::platform
