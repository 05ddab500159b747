#pragma once
// A boss's throw: the object carries a route point. The first rope of a pair
// that hooks it makes the player hop onto it; the object turns, in 0.5 s, to
// the player's heading and then carries the player (parented under it). Once
// the player has landed on it, it flies back along its path towards the
// boss; when the player leaves it flies on to its target. If it lands or
// breaks while the player is linked to it, the player is put back under its
// own parent and hops to the nearest environment route point.

#include "objects/TossBehaviour.h"
#include "platform/tween/TweenHandle.h"

namespace tethrix {

class LinkPoint;

class LinkTossBehaviour : public TossBehaviour {
public:
    static constexpr float kRotateDelay = 2;     ///< seconds before the hopping player looks at the point's target
    static constexpr float kTurnDuration = 0.5f;

    void Init(TossObject& tossObject) override;  // switches the object's route point on
    void Deactivate() override;                  // ...and off
    /// The link move, when a rope hooks the object.
    void SetMagneticPointData(const MagneticPointData& magneticPointData) override;

    void ForwardMove();
    void BackwardsMove();
    void TryPlayerReparent();

    const platform::Handle<LinkPoint>& GetLinkPoint() const { return _linkPoint; }

private:
    void LinkMove();

    platform::Handle<LinkPoint> _linkPoint;
    platform::TweenHandle turnTween;
};

}  // namespace tethrix
