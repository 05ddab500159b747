#include "enemies/EnemiesTypes.h"

#include "enemies/Agress.h"
#include "platform/content/ComponentRegistry.h"

namespace tethrix {

void RegisterEnemiesTypes(platform::ComponentRegistry& registry) {
    registry.Component<Agress>("Agress").Field("health", &Agress::health).Operation("Aggro", &Agress::Aggro);
}

}  // namespace tethrix
