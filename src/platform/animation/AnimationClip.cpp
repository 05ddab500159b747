/*
 * Samples keyframed bone tracks at a given time and puts clips into the order that sampling relies
 * on. Both samplers go through Locate, whose binary search needs keys sorted by time; Prepare does
 * that sorting, while Validate changes nothing and reports the first problem it finds.
 */
#include "platform/animation/AnimationClip.h"

#include "platform/log/Log.h"

#include <algorithm>

namespace tethrix::platform {
namespace {

/// Index of the last key at or before `time` and the fraction towards the next one.
template <class Key>
std::pair<std::size_t, float> Locate(const std::vector<Key>& keys, float time) {
    // Needs at least one key. At or beyond either end the fraction is 0, which tells the samplers
    // to return that key without reading the one after it.
    if (time <= keys.front().time) return {0, 0.0f};
    if (time >= keys.back().time) return {keys.size() - 1, 0.0f};
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    std::size_t i = static_cast<std::size_t>(next - keys.begin()) - 1;
    float span = keys[i + 1].time - keys[i].time;
    // With keys at 0, 1 and 3 and time 2, next is the key at 3, i is 1 and the fraction is (2 - 1)
    // / 2 = 0.5.
    return {i, span > 0.0f ? (time - keys[i].time) / span : 1.0f};
}

}  // namespace

Quaternion BoneTrack::SampleRotation(float time) const {
    if (rotations.empty()) return kIdentity;
    auto [i, f] = Locate(rotations, time);
    if (f == 0.0f) return rotations[i].rotation;
    const Quaternion& a = rotations[i].rotation;
    Quaternion b = rotations[i + 1].rotation;
    if (interpolation == Interpolation::Slerp) return Slerp(a, b, f);
    // A quaternion and its negative are the same rotation; flipping b makes the blend take the
    // shorter way. Normalising then restores the unit length that a component-wise lerp loses.
    if (glm::dot(a, b) < 0.0f) b = -b;
    return Normalize(Quaternion(a.w + (b.w - a.w) * f, a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f,
                                a.z + (b.z - a.z) * f));
}

Vector3 BoneTrack::SamplePosition(float time) const {
    if (positions.empty()) return vec::Zero;
    auto [i, f] = Locate(positions, time);
    if (f == 0.0f) return positions[i].position;
    return LerpUnclamped(positions[i].position, positions[i + 1].position, f);
}

void AnimationClip::Prepare() {
    auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
    for (BoneTrack& t : tracks) {
        // A stable sort keeps keys that share a time in their given order, so a deliberate jump
        // between two values survives.
        std::stable_sort(t.rotations.begin(), t.rotations.end(), byTime);
        std::stable_sort(t.positions.begin(), t.positions.end(), byTime);
        for (RotationKey& k : t.rotations) k.rotation = Normalize(k.rotation);
    }
    std::stable_sort(events.begin(), events.end(), byTime);
}

std::string AnimationClip::Validate() const {
    // Written as a negation so that a NaN length is refused too.
    if (!(length > 0.0f)) return "has no length";
    auto ordered = [](const auto& keys) {
        return std::is_sorted(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    };
    for (const BoneTrack& t : tracks)
        if (!ordered(t.rotations) || !ordered(t.positions))
            return Format("track '{}' has keys out of time order", t.path);
    if (!ordered(events)) return "has events out of time order";
    for (const AnimationEvent& e : events)
        if (e.time < 0.0f || e.time > length) return Format("event '{}' at {} s lies outside the clip", e.function, e.time);
    return {};
}

}  // namespace tethrix::platform
