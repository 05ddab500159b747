#pragma once
// Easing curves: each maps a tween's normalised time (0..1) to the fraction
// of the way from its start value to its end value. OutBack overshoots past 1
// before settling, so tweened values are interpolated without clamping.

#include <functional>

namespace tethrix::platform {

enum class Ease {
    Linear,
    OutQuad,  ///< the default of every tween
    OutBack,  ///< overshoot 1.70158
    OutCirc,
    InOutSine,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// An authored curve used in place of a named ease (an animation curve, say).
using EaseCurve = std::function<float(float)>;

/// The eased fraction at normalised time `t` (0..1).
float Evaluate(Ease ease, float t);

}  // namespace tethrix::platform
