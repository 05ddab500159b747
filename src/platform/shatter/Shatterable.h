#pragma once
// Breaks its object's mesh into convex pieces. Shatter() cuts the convex hull
// of the MeshRenderer's mesh into Voronoi cells around seeds scattered about
// the struck point (denser near it, so pieces there come out smaller), makes
// each cell a copy of the object (every registered component is copied) with
// the cell as its mesh, a convex MeshCollider in place of every other collider
// of the copy (its children's too)
// and a dynamic RigidBody carrying its share of the mass, numbers the pieces
// one generation above the original, and destroys the original at the end of
// the frame. The pieces' OnCreate runs once each is complete.

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

#include <vector>

namespace tethrix::platform {

class Shatterable : public Component {
public:
    int generation = 1;        ///< 1 for an authored object; each cut makes pieces one higher
    int pieceCount = 6;        ///< seeds scattered; cells that miss the mesh are dropped
    /// How far from the struck point seeds may land, as a fraction of the way to
    /// the mesh's bounds (1: anywhere in them).
    float spread = 1.0f;
    float massIfNone = 1;      ///< kg shared out when the original has no RigidBody

    /// Cuts the object at a world point; returns the pieces (none, with an
    /// error logged, when there is no mesh to cut).
    std::vector<SceneObject*> Shatter(const Vector3& worldPoint);
};

}  // namespace tethrix::platform
