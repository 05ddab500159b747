#pragma once
// An authored curve of one float over time: keyframes with in and out
// tangents, evaluated as cubic Hermite segments and clamped outside its keys.

#include <string>
#include <vector>

namespace tethrix::platform {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   ///< slope (value per second) arriving at the key
    float outTangent = 0;  ///< slope leaving the key
};

struct AnimationCurve {
    /// In time order (the constructor and AddKey keep it; content is checked).
    std::vector<Keyframe> keys;

    AnimationCurve() = default;
    /// Keys in any order.
    explicit AnimationCurve(std::vector<Keyframe> unsortedKeys);

    /// A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// Flat tangents at both ends: starts and ends at rest.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    /// 0 with no keys; the first or last key's value outside the keys.
    float Evaluate(float time) const;
    void AddKey(const Keyframe& key);
    /// Empty when the keys are in time order, else what is wrong.
    std::string Validate() const;
};

}  // namespace tethrix::platform
