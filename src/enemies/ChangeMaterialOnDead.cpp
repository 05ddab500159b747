/*
 * Hooks the repaint to the death event of the IDeadable found on the same object at creation;
 * without one nothing is subscribed, and empty entries in either list are skipped.
 */
#include "enemies/ChangeMaterialOnDead.h"

#include "enemies/IDeadable.h"

namespace tethrix {

void ChangeMaterialOnDead::OnCreate() {
    deadable = GetComponent<IDeadable>();
    if (deadable) deadable->OnDead().Add(this, &ChangeMaterialOnDead::ChangeMaterial);
}

void ChangeMaterialOnDead::ChangeMaterial() {
    for (const auto& renderer : skinnedMeshRenderers)
        if (renderer) renderer->SetMaterial(grayMaterial);
    for (const auto& renderer : meshRenderers)
        if (renderer) renderer->SetMaterial(grayMaterial);
}

}  // namespace tethrix
