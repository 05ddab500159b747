/*
 * Ties the names of the navigation components, their settings and a few agent operations to C++
 * types and member pointers in the given registry.
 */
#include "platform/navigation/NavigationRegistration.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavPatrol.h"
#include "platform/navigation/OffMeshLink.h"

namespace tethrix::platform {

void RegisterNavigationTypes(ComponentRegistry& registry) {
    registry.Component<NavMeshSurface>("NavMeshSurface").Field("walkable", &NavMeshSurface::walkable);

    // The strings are separate from the member names they match, so renaming a member in C++
    // leaves the registered name as it was, and changing a string changes the name content has to
    // use.
    registry.Component<OffMeshLink>("OffMeshLink")
        .Field("startTransform", &OffMeshLink::startTransform)
        .Field("endTransform", &OffMeshLink::endTransform)
        .Field("biDirectional", &OffMeshLink::biDirectional)
        .Field("activated", &OffMeshLink::activated)
        .Field("radius", &OffMeshLink::radius);

    registry.Component<NavMeshAgent>("NavMeshAgent")
        .Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("baseOffset", &NavMeshAgent::baseOffset)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("autoTraverseOffMeshLink", &NavMeshAgent::autoTraverseOffMeshLink)
        .Field("updateRotation", &NavMeshAgent::updateRotation)
        .Field("updatePosition", &NavMeshAgent::updatePosition)
        .Operation("ResetPath", &NavMeshAgent::ResetPath)
        .Operation("CompleteOffMeshLink", &NavMeshAgent::CompleteOffMeshLink);

    // Only the settings are registered; OnWaypointReached and the patrol's progress are left out,
    // so they are reachable from code alone.
    registry.Component<NavPatrol>("NavPatrol")
        .Field("waypoints", &NavPatrol::waypoints)
        .Field("loop", &NavPatrol::loop)
        .Field("arriveDistance", &NavPatrol::arriveDistance);
}

}  // namespace tethrix::platform
