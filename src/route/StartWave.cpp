/*
 * Marks itself done before the base activation runs, so OnActiveWave listeners already see
 * AlreadyActivated as true; the next-wave announcement follows from a task.
 */
#include "route/StartWave.h"

#include "route/WaveController.h"

namespace tethrix {

void StartWave::ActiveWave() {
    alreadyActivated = true;
    Wave::ActiveWave();
    StartTask(NextWaveAfterFrame());
}

platform::FrameTask StartWave::NextWaveAfterFrame() {
    co_await platform::WaitSeconds{0};
    WaveController::Instance().TryNextWave();
}

}  // namespace tethrix
