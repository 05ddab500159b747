#include "platform/input/PointerEvents.h"

#include "platform/scene/Component.h"

namespace tethrix::platform {

bool ExecutePointerDown(SceneObject& object, const PointerEventData& data) {
    bool handled = false;
    // By index: a handler may add components to its own object.
    const auto& components = object.Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* handler = dynamic_cast<IPointerDownHandler*>(c)) {
            handler->OnPointerDown(data);
            handled = true;
        }
    }
    return handled;
}

}  // namespace tethrix::platform
