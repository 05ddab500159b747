#include "objects/ObjectsTypes.h"

#include "objects/InteractionObject.h"
#include "objects/InteractiveObject.h"
#include "platform/content/ComponentRegistry.h"

namespace tethrix {

void RegisterObjectsTypes(platform::ComponentRegistry& registry) {
    registry.Component<InteractiveObject>("InteractiveObject")
        .Field("_collider", &InteractiveObject::_collider)
        .Field("highlightColor", &InteractiveObject::highlightColor);
    registry.Component<InteractionObject>("InteractionObject");
}

}  // namespace tethrix
