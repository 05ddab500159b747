/*
 * Caches the environment points at creation and answers each query with a linear scan over them.
 */
#include "route/LinkPointController.h"

#include "route/EnviromentLinkPoint.h"

#include <limits>

namespace tethrix {

void LinkPointController::OnCreate() {
    _enviromentLinkPoints.clear();
    for (EnviromentLinkPoint* point : GetWorld().FindAll<EnviromentLinkPoint>()) _enviromentLinkPoints.emplace_back(point);
}

platform::Handle<EnviromentLinkPoint> LinkPointController::GetNearestEnviromentLinkPoint(
    const platform::Vector3& position) const {
    platform::Handle<EnviromentLinkPoint> nearest;
    // Starting from the largest float lets the first usable point become the best so far.
    float best = std::numeric_limits<float>::max();
    for (const auto& point : _enviromentLinkPoints) {
        // Points can vanish after being collected, and one without a MovePoint has no position to
        // measure.
        if (!point || !point->MovePoint) continue;
        const float d = platform::Distance(point->MovePoint->GetTransform().Position(), position);
        if (d < best) {
            best = d;
            nearest = point;
        }
    }
    return nearest;
}

}  // namespace tethrix
