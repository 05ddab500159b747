#include "fx/MathfClamper.h"

namespace tethrix {

float MathfClamper::GetNormalizeAngle(float angle) {
    // Only angles near zero are folded; 90..270 stays as it is.
    if ((angle < 90 || angle > 270) && angle > 180) return angle - 360;
    return angle;
}

float MathfClamper::ClampAngle(float angle, float min, float max) {
    if (angle < 90 || angle > 270) {
        if (angle > 180) angle -= 360;
        if (max > 180) max -= 360;
        if (min > 180) min -= 360;
    }
    // Not std::clamp: folded limits can cross (min above max), which std::clamp leaves undefined.
    if (angle < min)
        angle = min;
    else if (angle > max)
        angle = max;
    if (angle < 0) angle += 360;
    return angle;
}

}  // namespace tethrix
