/*
 * Adds the player's DisableLinked to the inherited forced link step.
 */
#include "route/FinishLinkPoint.h"

#include "player/Player.h"

namespace tethrix {

void FinishLinkPoint::ForceLink() {
    EnviromentLinkPoint::ForceLink();
    if (player) player->DisableLinked();
}

}  // namespace tethrix
