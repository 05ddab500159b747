#pragma once
// An enemy's head: a big part whose stuck rope model hangs under the head mesh.

#include "bodyparts/BigMagneticBodyPart.h"
#include "platform/scene/SceneObject.h"
#include "rope/IParent.h"

namespace tethrix {

class HeadPart : public BigMagneticBodyPart, public IParent {
public:
    platform::Transform* meshParent() override { return _meshParent ? &_meshParent->GetTransform() : nullptr; }

private:
    friend void RegisterBodyPartsTypes(platform::ComponentRegistry& registry);

    platform::Handle<platform::SceneObject> _meshParent;  ///< authored: the head mesh
};

}  // namespace tethrix
