/*
 * Evaluates the easing curves in closed form, each running from 0 at t = 0 to 1 at t = 1.
 */
#include "platform/tween/Ease.h"

#include "platform/math/Math.h"

#include <cmath>

namespace tethrix::platform {

float Evaluate(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::OutBack: {
            constexpr float kOvershoot = 1.70158f;
            float u = t - 1.0f;
            // At t = 0.5, u is -0.5 and the result about 1.088.
            return 1.0f + (kOvershoot + 1.0f) * u * u * u + kOvershoot * u * u;
        }
        case Ease::OutCirc: {
            float u = t - 1.0f;
            // The max keeps a t just below 0 from producing NaN.
            return std::sqrt(std::max(0.0f, 1.0f - u * u));
        }
        case Ease::InOutSine:
            return 0.5f * (1.0f - std::cos(kPi * t));
    }
    return t;
}

}  // namespace tethrix::platform
