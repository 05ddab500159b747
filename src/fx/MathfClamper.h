#pragma once
// Angle helpers for Euler angles read back in 0..360.

namespace tethrix {

class MathfClamper {
public:
    /// An angle above 270 as its negative equivalent (300 -> -60); every other angle unchanged.
    static float GetNormalizeAngle(float angle);
    /// Clamps an Euler angle to [min, max]. Near zero (below 90 or above 270)
    /// the angle and each bound above 180 are first read as negative; a negative
    /// result is given back in 0..360. With crossed limits (min above max) an
    /// angle below min gives min and any other angle gives max.
    static float ClampAngle(float angle, float min, float max);
};

}  // namespace tethrix
