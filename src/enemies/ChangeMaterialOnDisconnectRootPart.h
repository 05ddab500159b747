#pragma once
// Turns a torn-off limb grey. Sits next to a DisconnectedPart (a root hand or a
// root foot): each bone that a muscle of the limb follows greys the first mesh
// piece hung directly under it.

#include "platform/base/Handle.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

#include <memory>

namespace tethrix {

class DisconnectedPart;

class ChangeMaterialOnDisconnectRootPart : public platform::Component {
public:
    /// For the part's own muscle and then its children: among the direct children
    /// of the muscle's target bone, in order, the first with a MeshRenderer gets
    /// grayMaterial; a bone with none is skipped.
    void ChangeMaterial();

    std::shared_ptr<const platform::Material> grayMaterial;  ///< authored

protected:
    void OnCreate() override;  // subscribes to OnDisconnect of the part beside it

private:
    platform::Handle<DisconnectedPart> _disconnectedPart;
};

}  // namespace tethrix
