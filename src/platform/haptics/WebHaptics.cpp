/*
 * Logs each haptic request, then plays it through the page's vibration call. A kind is first
 * looked up as a short on/off rhythm, while a plain vibration becomes a rhythm of one pulse, so
 * both take the same path into JavaScript.
 */
#include "platform/haptics/WebHaptics.h"

#include "platform/log/Log.h"

#include <emscripten.h>

// EM_ASM blocks name their arguments $0, $1, ...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

#include <array>

namespace tethrix::platform {
namespace {

/// Vibration patterns, on/off milliseconds, for phones that only vibrate:
/// impacts are single pulses by strength, notifications short rhythms.
struct Pattern {
    std::array<int, 5> steps{};
    // Number of leading steps in use; 0 means nothing to play. Success has 3: on for 15 ms, off
    // for 60, on for 25.
    int count = 0;
};

Pattern PatternOf(HapticKind kind) {
    switch (kind) {
        case HapticKind::Selection: return {{8}, 1};
        case HapticKind::LightImpact: return {{12}, 1};
        case HapticKind::SoftImpact: return {{15}, 1};
        case HapticKind::MediumImpact: return {{20}, 1};
        case HapticKind::RigidImpact: return {{25}, 1};
        case HapticKind::HeavyImpact: return {{35}, 1};
        case HapticKind::Success: return {{15, 60, 25}, 3};
        case HapticKind::Warning: return {{25, 80, 25}, 3};
        case HapticKind::Failure: return {{40, 60, 40, 60, 40}, 5};
        case HapticKind::None: return {};
    }
    return {};
}

void VibratePattern(const Pattern& p) {
    if (p.count == 0) return;
    // `$0` is a byte address, so shifting it right by 2 gives the index into HEAP32, whose
    // elements are 4 bytes wide.
    EM_ASM(
        {
            if (typeof navigator === "undefined" || !navigator.vibrate) return;
            var steps = [];
            for (var i = 0; i < $1; ++i) steps.push(HEAP32[($0 >> 2) + i]);
            navigator.vibrate(steps);
        },
        p.steps.data(), p.count);
}

}  // namespace

void WebHaptics::Play(HapticKind kind) {
    Log::Debug(Format("haptics: {0}", HapticKindName(kind)));
    VibratePattern(PatternOf(kind));
}

void WebHaptics::Vibrate(int milliseconds) {
    Log::Debug(Format("haptics: vibrate {0} ms", milliseconds));
    // Zero is not passed on because navigator.vibrate would take it as a request to stop a running
    // vibration.
    if (milliseconds > 0) VibratePattern({{milliseconds}, 1});
}

}  // namespace tethrix::platform
