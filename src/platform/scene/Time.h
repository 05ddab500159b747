#pragma once
// Game time of the current world, for game code.

#include <cstdint>

namespace tethrix::platform {

class Time {
public:
    /// Game seconds since start, scaled by the time scale.
    static float Now();
    /// Game seconds of this frame (the fixed step inside a physics step).
    static float Delta();
    static float UnscaledDelta();
    static float FixedDelta();
    static float Scale();
    static void SetScale(float scale);
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    static std::uint64_t FrameCount();
};

/// The world's one seeded random generator.
class Random {
public:
    /// Uniform integer in [minInclusive, maxExclusive); returns min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// Uniform float in [min, max].
    static float Range(float min, float max);
    /// Uniform float in [0, 1].
    static float Value();
};

}  // namespace tethrix::platform
