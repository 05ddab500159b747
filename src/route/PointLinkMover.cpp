#include "route/PointLinkMover.h"

#include "platform/log/Log.h"
#include "platform/math/Math.h"
#include "platform/scene/Time.h"
#include "player/Player.h"
#include "route/LinkPoint.h"

namespace tethrix {

void PointLinkMover::Move(platform::Handle<LinkPoint> p) {
    if (!p) return;
    if (currentLinkPoint) currentLinkPoint->Deactivate();
    isMove = true;
    p->TryActivate();
    currentLinkPoint = p;
    StartTask(MoveToPoint(kHopHeight, p->MovePoint));
}

bool PointLinkMover::CheckCoincidence(platform::Handle<LinkPoint> p) {
    if (currentLinkPoint && currentLinkPoint == p) return true;
    if (currentLinkPoint) currentLinkPoint->UnLink();
    currentLinkPoint.Reset();
    return false;
}

bool PointLinkMover::TryGetOffLinkPoint(platform::Handle<LinkPoint>& linkPoint) {
    linkPoint = currentLinkPoint;
    if (!currentLinkPoint) return false;
    currentLinkPoint.Reset();
    linkPoint->UnLink();
    return true;
}

platform::FrameTask PointLinkMover::TryReturnMove() {
    if (!currentLinkPoint || !currentLinkPoint->IsVertical()) co_return;
    const platform::Handle<platform::SceneObject> returnPoint = currentLinkPoint->ReturnPoint;
    if (Player* owner = GetComponent<Player>()) owner->SetLookTarget(returnPoint, 0, true);
    co_await MoveToPoint(kHopHeight, returnPoint);
}

platform::FrameTask PointLinkMover::MoveToPoint(float height, platform::Handle<platform::SceneObject> destination) {
    platform::Log::Debug("PointLinkMover: hop to " + (destination ? destination->Name() : std::string("nowhere")) +
                         (currentLinkPoint ? " of " + currentLinkPoint->Object().Name() : std::string()));
    // Counted down however the hop ends, also when its task is stopped.
    struct Running {
        int& count;
        explicit Running(int& c) : count(c) { ++count; }
        ~Running() { --count; }
    } running(runningHops);
    OnStartMagnetic.Raise();
    platform::Transform& self = GetTransform();
    const platform::Vector3 start = self.Position();
    // A destination that goes away mid-hop is flown to where it was last seen.
    platform::Vector3 end = destination ? destination->GetTransform().Position() : start;
    float t = 0;
    bool landed = false;
    while (t < 1) {
        if (destination) end = destination->GetTransform().Position();
        self.SetPosition(platform::Lerp(start, end, moveCurve.Evaluate(t)) +
                         platform::vec::Up * (4 * height * (t - t * t)));
        t += platform::Time::Delta() / kHopDuration;
        progressMove = t;
        if (!landed && t > kLandingMoment) {
            // The held point can be gone by now (the player got off it while
            // airborne). The hop still lands: isMove ends and the landing
            // events go out with an empty point, so the player's landing and
            // the speed lines happen all the same.
            isMove = false;
            const platform::Handle<LinkPoint> point = currentLinkPoint;
            platform::Log::Debug("PointLinkMover: hop lands" +
                                 (point ? " on " + point->Object().Name() : std::string(", no point held")));
            if (point) point->EndLink();
            OnPreEndMagnetic.Raise(point);
            OnEndMagnetic.Raise(point);
            landed = true;
        }
        co_await platform::NextFrame{};
    }
    OnFullEndMagnetic.Raise();
    progressMove = 0;
}

}  // namespace tethrix
