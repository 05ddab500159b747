#pragma once
// The wave the level starts on: done at once, the next wave is announced one frame later.

#include "platform/tasks/FrameTask.h"
#include "route/Wave.h"

namespace tethrix {

class StartWave : public Wave {
public:
    void ActiveWave() override;

private:
    platform::FrameTask NextWaveAfterFrame();
};

}  // namespace tethrix
