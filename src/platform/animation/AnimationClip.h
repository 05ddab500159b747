#pragma once
// An animation clip: keyframed local rotations (and optionally positions) of
// bones named by their path below the animated object, and events that call
// operations by name at given times.

#include "platform/math/Math.h"

#include <string>
#include <vector>

namespace tethrix::platform {

enum class Interpolation {
    Linear,  ///< positions lerp, rotations lerp then normalise (cheap, fine for dense keys)
    Slerp,   ///< rotations interpolate along the great arc (constant angular speed)
};

struct RotationKey {
    float time = 0;
    Quaternion rotation = kIdentity;
};

struct PositionKey {
    float time = 0;
    Vector3 position = vec::Zero;
};

/// The animated channels of one bone. Keys are sorted by time.
struct BoneTrack {
    std::string path;  ///< '/'-separated names below the animator's object; empty is the object itself
    Interpolation interpolation = Interpolation::Slerp;
    std::vector<RotationKey> rotations;  ///< local rotations; none leaves the rotation alone
    std::vector<PositionKey> positions;  ///< local positions; none leaves the position alone

    Quaternion SampleRotation(float time) const;
    Vector3 SamplePosition(float time) const;
};

/// Calls the operation `function` on the components of the animator's object.
struct AnimationEvent {
    float time = 0;  ///< clip seconds, 0..length
    std::string function;
};

class AnimationClip {
public:
    std::string name;
    float length = 1;  ///< seconds of one pass at speed 1
    std::vector<BoneTrack> tracks;
    std::vector<AnimationEvent> events;  ///< kept sorted by time

    /// Sorts keys and events by time and normalises the rotations: for clips
    /// filled in code. Content must already be in order (Validate says so).
    void Prepare();
    /// What is wrong with the clip (a length of 0, keys or events out of time
    /// order, an event outside the clip), or empty when it can play.
    std::string Validate() const;
};

}  // namespace tethrix::platform
