/*
 * Crosses off-mesh links by hand instead of leaving them to the agent. A watcher task started in
 * OnStart checks the agent every frame, awaits the crossing that method selects, then completes
 * the link so that navigation can go on. The jump derives position, turn and tilt from one
 * normalised time, which also decides when its events are raised.
 */
#include "route/AgentLinkMover.h"

#include "platform/log/Log.h"
#include "platform/math/Math.h"
#include "platform/scene/Time.h"
#include "rope/RopeController.h"

namespace tethrix {

namespace {
constexpr float kLandingMoment = 0.7f;   // normalised jump time the landing comes after
constexpr float kTurnSpeed = 5.0f;       // slerp fraction per second towards the look point
constexpr float kTiltDegrees = 14.0f;    // one unit of _rorateDownCurve
constexpr float kLookBehindTarget = 10;  // units against the stand point's up axis
}  // namespace

void AgentLinkMover::OnStart() { StartTask(LinkWatcher()); }

platform::FrameTask AgentLinkMover::LinkWatcher() {
    const platform::Handle<platform::NavMeshAgent> agent = GetComponent<platform::NavMeshAgent>();
    if (!agent) co_return;
    // Left on, automatic traversal would cross the link itself and compete with the tasks below.
    // Rotation is switched off likewise, because Parabola writes it.
    agent->autoTraverseOffMeshLink = false;
    agent->updateRotation = false;
    while (agent) {
        if (agent->IsOnOffMeshLink()) {
            switch (method) {
                case OffMeshLinkMoveMethod::Parabola:
                    co_await Parabola(agent, kJumpHeight, kJumpDuration);
                    break;
                case OffMeshLinkMoveMethod::NormalSpeed:
                    co_await NormalSpeed(agent);
                    break;
                // Nothing moves here: completing the link below is the whole crossing.
                case OffMeshLinkMoveMethod::Teleport:
                    break;
            }
            // The agent can disappear during the awaited crossing, so the handle is tested again.
            if (agent) agent->CompleteOffMeshLink();
        }
        // Reached on every pass; without it the loop would spin inside one frame while no link is
        // there.
        co_await platform::NextFrame{};
    }
}

platform::FrameTask AgentLinkMover::Parabola(platform::Handle<platform::NavMeshAgent> agent, float height,
                                             float duration) {
    RopeController::Instance().ClearMainRope();
    platform::Transform& self = GetTransform();
    const platform::Vector3 start = self.Position();
    // The link's end is raised by the agent's base offset: an end at height 2 with an offset of 1
    // gives 3.
    const platform::Vector3 end = agent->CurrentOffMeshLinkData().endPos + platform::vec::Up * agent->baseOffset;
    float t = 0;
    bool landed = false;
    platform::Log::Debug("AgentLinkMover: jump across an off-mesh link");
    OnStartJump.Raise();
    isJumped = true;
    // An agent switched off mid-jump has given the player to something else
    // (a hop to a route point): the jump ends where it is, with no landing and
    // no end of its own; that move's landing and end stand for them.
    while (t < 1 && agent && agent->Enabled()) {
        const platform::Vector3 position = self.Position();
        if (_target) {
            const platform::Transform& target = _target->GetTransform();
            // For an upright target the 10 units are purely vertical and the next line cancels
            // them. Only a tilted target shifts the look point sideways, and the turn stays level
            // either way.
            platform::Vector3 look = target.Position() - target.Up() * kLookBehindTarget;
            look.y = position.y;
            const platform::Vector3 toward = look - position;
            // A zero vector has no direction to look along. Otherwise a frame of 0.02 s turns a
            // tenth of the remaining way.
            if (platform::Length(toward) > 0)
                self.SetRotation(platform::Slerp(self.Rotation(), platform::LookRotation(toward),
                                                 platform::Time::Delta() * kTurnSpeed));
        }
        // The term 4 * height * (t - t * t) is 0 at both ends and peaks at t = 0.5, where 4 * 5.6
        // * 0.25 gives 5.6.
        self.SetPosition(platform::Lerp(start, end, _animationCurve.Evaluate(t)) +
                         platform::vec::Up * (_yOffsetAnimationCurve.Evaluate(t) * 4 * height * (t - t * t)));
        // Read after the turn, so the new heading survives while pitch and roll are replaced. A
        // curve value of 0.5 tilts by 7 degrees.
        const float yaw = self.EulerAngles().y;
        self.SetRotation(platform::Euler(_rorateDownCurve.Evaluate(t) * kTiltDegrees, yaw, 0));
        t += platform::Time::Delta() / duration;
        // Tested after t advances, so even one long frame that passes 1 raises the landing before
        // the full end.
        if (!landed && t > kLandingMoment) {
            OnEndJump.Raise();
            landed = true;
        }
        co_await platform::NextFrame{};
    }
    isJumped = false;
    if (t >= 1) OnFullEndJump.Raise();
}

platform::FrameTask AgentLinkMover::NormalSpeed(platform::Handle<platform::NavMeshAgent> agent) {
    const platform::Vector3 end = agent->CurrentOffMeshLinkData().endPos + platform::vec::Up * agent->baseOffset;
    while (agent) {
        platform::Transform& self = GetTransform();
        // MoveTowards stops on the end instead of overshooting, so exact equality can end the
        // slide.
        if (self.Position() == end) co_return;
        self.SetPosition(platform::MoveTowards(self.Position(), end, agent->speed * platform::Time::Delta()));
        co_await platform::NextFrame{};
    }
}

}  // namespace tethrix
