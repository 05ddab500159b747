/*
 * Holds handles to models, so one already destroyed elsewhere is skipped when the rest are
 * destroyed.
 */
#include "player/AmmoCleaner.h"

#include "platform/scene/World.h"

namespace tethrix {

void AmmoCleaner::AddAmmoMesh(platform::Transform& mesh) { ammoMeshes.emplace_back(&mesh.Object()); }

void AmmoCleaner::Clear() {
    for (const auto& mesh : ammoMeshes)
        if (mesh) mesh->GetWorld().Destroy(mesh.Get());
}

}  // namespace tethrix
