#pragma once
// Marks static geometry for the navigation mesh: the static colliders on this
// object and its children become walkable floor, or solid obstacles when
// `walkable` is off. A surface further down the hierarchy decides for its own
// subtree.

#include "platform/scene/Component.h"

namespace tethrix::platform {

class NavMeshSurface : public Component {
public:
    /// Floor to walk on; off: obstacles that cut holes in the floor around them.
    bool walkable = true;
};

}  // namespace tethrix::platform
