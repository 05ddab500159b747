/*
 * Builds keyframe curves and evaluates them between the two keys around a time. Evaluate finds
 * that pair by binary search, so keys must stay in time order; code that fills keys directly can
 * check them with Validate.
 */
#include "platform/animation/AnimationCurve.h"

#include <algorithm>

namespace tethrix::platform {
namespace {

bool Earlier(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> unsortedKeys) : keys(std::move(unsortedKeys)) {
    std::stable_sort(keys.begin(), keys.end(), Earlier);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Using the slope for both tangents makes the cubic a straight line: (0, 0) to (2, 6) gives 3.
    // Equal times would divide by zero, so they get 0.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

void AnimationCurve::AddKey(const Keyframe& key) {
    // Goes after keys with the same time, so the newest of them starts the following segment.
    keys.insert(std::upper_bound(keys.begin(), keys.end(), key, Earlier), key);
}

std::string AnimationCurve::Validate() const {
    return std::is_sorted(keys.begin(), keys.end(), Earlier) ? std::string() : "keys are out of time order";
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    // Above zero even when keys share a time, because upper_bound gives a.time <= time < b.time.
    float span = b.time - a.time;
    float s = (time - a.time) / span;
    float s2 = s * s;
    float s3 = s2 * s;
    // Hermite basis; the tangents are slopes per second, so they scale with the span.
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    // EaseInOut(0, 0, 2, 10) at 0.5 has s = 0.25 and h01 = 0.15625, so the result is 1.5625.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace tethrix::platform
