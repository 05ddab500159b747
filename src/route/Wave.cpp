/*
 * Activation has the controller clear the earlier waves before OnActiveWave listeners run.
 */
#include "route/Wave.h"

#include "route/WaveController.h"

namespace tethrix {

void Wave::TryDespawnWaveItems() { isDespawned = true; }

void Wave::ActiveWave() {
    WaveController::Instance().TryDespawnWave(*this);
    OnActiveWave.Raise();
}

}  // namespace tethrix
