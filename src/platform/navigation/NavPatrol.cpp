/*
 * Runs a patrol as a small per-frame state machine: OnFrame retries Send until the agent accepts
 * the current waypoint, then waits for arrival, raises the event, and advances, wraps round or
 * finishes.
 */
#include "platform/navigation/NavPatrol.h"

#include "platform/log/Log.h"
#include "platform/navigation/NavMeshAgent.h"

namespace tethrix::platform {

// Enabling again repeats the send for the same waypoint; current_ and finished_ are kept, so a
// finished patrol stays finished.
void NavPatrol::OnEnable() { sent_ = false; }

bool NavPatrol::Send() {
    auto* agent = GetComponent<NavMeshAgent>();
    if (!agent || !agent->IsOnNavMesh()) return false;
    SceneObject* target = waypoints[static_cast<std::size_t>(current_)].Get();
    if (!target) return false;
    return agent->SetDestination(target->GetTransform().Position());
}

void NavPatrol::OnFrame() {
    if (finished_ || waypoints.empty()) return;
    if (!sent_) {
        sent_ = Send();
        return;
    }
    auto* agent = GetComponent<NavMeshAgent>();
    if (!agent || agent->PathPending() || agent->IsOnOffMeshLink() || agent->RemainingDistance() > arriveDistance)
        return;
    int reached = current_;
    Log::Debug(Format("{}: reached waypoint {}", Object().Name(), reached));
    OnWaypointReached.Raise(reached);
    if (current_ + 1 < static_cast<int>(waypoints.size())) {
        ++current_;
    } else if (loop) {
        current_ = 0;
    } else {
        finished_ = true;
        return;
    }
    sent_ = Send();
}

}  // namespace tethrix::platform
