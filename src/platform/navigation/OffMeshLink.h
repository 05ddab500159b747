#pragma once
// An authored link between two points of the navigation mesh that no walkable
// surface joins (a drop from a ledge, a jump over a gap). Baked into the mesh
// when it is built; `activated` can be switched at any time.

#include "platform/base/Handle.h"
#include "platform/scene/Component.h"

namespace tethrix::platform {

class OffMeshLink : public Component {
public:
    /// The link's ends; an unset end is this object's own position.
    Handle<SceneObject> startTransform;
    Handle<SceneObject> endTransform;
    bool biDirectional = true;
    /// Paths may use the link; checked every fixed step.
    bool activated = true;
    /// How far (horizontally) an end may lie from the mesh and still connect.
    float radius = 0.8f;

    Vector3 StartPosition() const;
    Vector3 EndPosition() const;
};

}  // namespace tethrix::platform
