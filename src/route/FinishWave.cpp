/*
 * Turns the activation of this wave into a won game.
 */
#include "route/FinishWave.h"

#include "flow/GameLoop.h"

namespace tethrix {

void FinishWave::ActiveWave() { GameLoop::Instance().WinGame(); }

}  // namespace tethrix
