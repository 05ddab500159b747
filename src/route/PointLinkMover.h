#pragma once
// On the player: the 2-second hop along a parabola (3 units high) onto a route
// point's MovePoint, with its landing moment in the first frame past 70 % of
// the hop. Remembers the point the player holds and un-links it when the
// player moves elsewhere.

#include "platform/animation/AnimationCurve.h"
#include "platform/base/Event.h"
#include "platform/base/Handle.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace tethrix {

class LinkPoint;

class PointLinkMover : public platform::Component {
public:
    platform::Event<> OnStartMagnetic;                            ///< a hop starts
    platform::Event<platform::Handle<LinkPoint>> OnEndMagnetic;     ///< landing moment, after OnPreEndMagnetic
    platform::Event<platform::Handle<LinkPoint>> OnPreEndMagnetic;  ///< landing moment, first
    platform::Event<> OnFullEndMagnetic;                          ///< a hop has finished

    static constexpr float kHopDuration = 2.0f;   ///< seconds, whatever the distance
    static constexpr float kHopHeight = 3.0f;     ///< world units at the middle of the hop
    static constexpr float kLandingMoment = 0.7f; ///< normalised time the landing comes after

    bool IsMove() const { return isMove; }
    platform::Handle<LinkPoint> CurrentLinkPoint() const { return currentLinkPoint; }
    float ProgressMove() const { return progressMove; }
    /// A hop (onto a point or a return hop) is running, before or after its landing moment.
    bool IsHopping() const { return runningHops > 0; }

    /// Hops onto `p`, holding it; a hop still running is not stopped.
    void Move(platform::Handle<LinkPoint> p);
    /// True when `p` is the held point; otherwise un-links the held point (if any) and holds none.
    bool CheckCoincidence(platform::Handle<LinkPoint> p);
    /// Hands out the held point and un-links it; false (and none) when nothing is held.
    bool TryGetOffLinkPoint(platform::Handle<LinkPoint>& linkPoint);
    /// For the caller to run to its end: from a raised point, hop down to its
    /// ReturnPoint; otherwise end at once. The point stays held either way, for
    /// the caller to get off (TryGetOffLinkPoint) once it sets off.
    platform::FrameTask TryReturnMove();

    // Authored: normalised hop time to the fraction of the way; has to run from 0 to 1.
    platform::AnimationCurve moveCurve = platform::AnimationCurve::Linear(0, 0, 1, 1);

private:
    platform::FrameTask MoveToPoint(float height, platform::Handle<platform::SceneObject> destination);

    bool isMove = false;
    platform::Handle<LinkPoint> currentLinkPoint;
    float progressMove = 0;
    int runningHops = 0;  ///< hops overlap when a new point is hooked mid-hop
};

}  // namespace tethrix
