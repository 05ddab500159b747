/*
 * Binds the tuning values of GameConfig to content field names; they are private, so the class
 * befriends this function.
 */
#include "core/CoreTypes.h"

#include "core/GameConfig.h"
#include "platform/content/ComponentRegistry.h"

namespace tethrix {

void RegisterCoreTypes(platform::ComponentRegistry& registry) {
    registry.Asset<GameConfig>("GameConfig")
        .Field("tossObjectSpeed", &GameConfig::tossObjectSpeed)
        .Field("bossTossObjectSpeed", &GameConfig::bossTossObjectSpeed)
        .Field("ropeBreakDistance", &GameConfig::ropeBreakDistance);
}

}  // namespace tethrix
