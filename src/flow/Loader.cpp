/*
 * Leaves the start-up scene for build index 1 on start.
 */
#include "flow/Loader.h"

#include "platform/scene/World.h"

namespace tethrix {

void Loader::OnStart() { GetWorld().LoadScene(1); }

}  // namespace tethrix
