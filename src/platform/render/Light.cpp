/*
 * Searches in the order of FindAll; callers must expect null, which also results when no world is
 * current.
 */
#include "platform/render/Light.h"

#include "platform/scene/World.h"

namespace tethrix::platform {

Light* Light::Main() { return World::HasCurrent() ? MainIn(World::Current()) : nullptr; }

Light* Light::MainIn(const World& world) {
    for (Light* l : world.FindAll<Light>())
        if (l->Enabled()) return l;
    return nullptr;
}

}  // namespace tethrix::platform
