/*
 * Resolves each link end to a position when asked, using this component's own transform if the
 * handle gives no object.
 */
#include "platform/navigation/OffMeshLink.h"

namespace tethrix::platform {

Vector3 OffMeshLink::StartPosition() const {
    const SceneObject* start = startTransform.Get();
    return (start ? start->GetTransform() : GetTransform()).Position();
}

Vector3 OffMeshLink::EndPosition() const {
    const SceneObject* end = endTransform.Get();
    return (end ? end->GetTransform() : GetTransform()).Position();
}

}  // namespace tethrix::platform
