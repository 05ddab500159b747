#pragma once
// Length of the current level attempt in whole seconds of game time, counted
// from each level start to the next failure or win.

#include "platform/scene/Component.h"
#include "platform/tasks/FrameTask.h"

namespace tethrix {

class LevelLengthTimer : public platform::Component {
public:
    /// Whole seconds of the current (or last) attempt.
    static float Value() { return value; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLevelStart();
    void OnLevelFinish();
    platform::FrameTask Count();

    static inline float value = 0;
};

}  // namespace tethrix
