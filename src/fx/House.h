#pragma once
// A house whose roof takes the level's roof colours. Its roof renderers are
// those with exactly three materials; two of their slots hold the two lines
// of the roof.

#include "platform/base/Handle.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace tethrix {

/// One roof colour scheme.
struct RoofMaterialData {
    std::shared_ptr<const platform::Material> FirstLine;
    std::shared_ptr<const platform::Material> SecondLine;
};

class House : public platform::Component {
public:
    static constexpr int kRoofMaterialCount = 3;

    /// Puts the scheme's two materials into the roof slots of every three-material renderer.
    void ChangeRoofColor(const RoofMaterialData& data);
    /// Empty when roofIndexes names two slots of a three-material roof; otherwise what is wrong.
    std::string RoofIndexesProblem() const;

    /// Authored: the material slots of the first and the second roof line.
    std::vector<int> roofIndexes{0, 0};

protected:
    void OnCreate() override;  // finds the mesh renderers of this object and its children

private:
    std::vector<platform::Handle<platform::MeshRenderer>> _meshRenderers;
};

}  // namespace tethrix
