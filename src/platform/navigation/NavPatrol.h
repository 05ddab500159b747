#pragma once
// Walks its object's navigation agent along a list of waypoints, one after
// the other (and round again when looping). Demo scenes and simple patrols.

#include "platform/base/Event.h"
#include "platform/scene/Component.h"

#include <vector>

namespace tethrix::platform {

class NavMeshAgent;

class NavPatrol : public Component {
public:
    std::vector<Handle<SceneObject>> waypoints;
    bool loop = true;
    /// A waypoint counts as reached within this many units of path.
    float arriveDistance = 0.3f;

    /// The index of the waypoint just reached.
    Event<int> OnWaypointReached;

    int CurrentWaypoint() const { return current_; }

protected:
    void OnEnable() override;
    void OnFrame() override;

private:
    bool Send();

    int current_ = 0;
    bool sent_ = false;
    bool finished_ = false;
};

}  // namespace tethrix::platform
