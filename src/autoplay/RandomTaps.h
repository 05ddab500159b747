#pragma once
// Taps as a careless player makes them, for the random autoplay: at random
// moments 0.05 to 0.9 s apart, half of them anywhere in the window and half
// near something hookable that shows on screen (a route point, a body part of
// an enemy), so that hops, pulls and taps in odd moments (during a walk, a hop,
// an off-mesh jump, the wait for the end window) come up often. The taps are
// drawn from the game's random generator: one seed replays the same taps.

#include "platform/input/InputSystem.h"
#include "platform/scene/World.h"

namespace tethrix::autoplay {

class RandomTaps {
public:
    static constexpr float kMinGap = 0.05f;  ///< seconds between two taps, at least
    static constexpr float kMaxGap = 0.9f;   ///< and at most
    static constexpr float kJitter = 40;     ///< pixels around a hookable thing

    RandomTaps(platform::World& world, platform::InputSystem& input) : world_(world), input_(input) {}

    /// A new level scene: the first tap follows within kMaxGap.
    void BeginAttempt();
    /// Taps when the next moment has come.
    void Update();

private:
    platform::Vector2 AnyPixel() const;

    platform::World& world_;
    platform::InputSystem& input_;
    double nextTap_ = 0;
};

}  // namespace tethrix::autoplay
