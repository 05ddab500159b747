/*
 * Gathers the mesh renderers once at creation, then swaps roof materials on those that still exist
 * and have the expected slot count. ChangeRoofColor has RoofIndexesProblem check the authored
 * slots first, so a bad list is logged and no renderer is touched.
 */
#include "fx/House.h"

#include "platform/log/Log.h"

namespace tethrix {

using platform::MeshRenderer;

void House::OnCreate() {
    for (MeshRenderer* renderer : GetComponentsInChildren<MeshRenderer>()) _meshRenderers.emplace_back(renderer);
}

std::string House::RoofIndexesProblem() const {
    const auto inSlots = [](int slot) { return slot >= 0 && slot < kRoofMaterialCount; };
    // The size test comes first, so a shorter list is never indexed.
    if (roofIndexes.size() == 2 && inSlots(roofIndexes[0]) && inSlots(roofIndexes[1])) return {};
    return platform::Format("roofIndexes must be two material slots, each 0..{}", kRoofMaterialCount - 1);
}

void House::ChangeRoofColor(const RoofMaterialData& data) {
    if (std::string problem = RoofIndexesProblem(); !problem.empty()) {
        platform::Log::Error(platform::Format("House {}: {}", Object().Name(), problem));
        return;
    }
    for (const auto& handle : _meshRenderers) {
        MeshRenderer* renderer = handle.Get();
        if (!renderer || renderer->MaterialCount() != kRoofMaterialCount) continue;
        // Edits a copy of the list, so slots not named in roofIndexes keep their material: with
        // {0, 2}, slot 1 goes back unchanged.
        std::vector<std::shared_ptr<const platform::Material>> materials = renderer->sharedMaterials();
        materials[roofIndexes[0]] = data.FirstLine;
        materials[roofIndexes[1]] = data.SecondLine;
        renderer->SetMaterials(std::move(materials));
    }
}

}  // namespace tethrix
