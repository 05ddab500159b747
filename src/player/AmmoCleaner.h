#pragma once
// Kept by a throwable object: the projectile models that stuck into it, so
// they can go when the object goes back to its pool.

#include "platform/base/Handle.h"
#include "platform/scene/SceneObject.h"

#include <vector>

namespace tethrix {

class AmmoCleaner {
public:
    void AddAmmoMesh(platform::Transform& mesh);
    /// Destroys the object of every listed model still there; the list keeps its entries.
    void Clear();
    /// Empties the list.
    void Refresh() { ammoMeshes.clear(); }

    const std::vector<platform::Handle<platform::SceneObject>>& AmmoMeshes() const { return ammoMeshes; }

private:
    std::vector<platform::Handle<platform::SceneObject>> ammoMeshes;
};

}  // namespace tethrix
