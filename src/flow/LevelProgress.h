#pragma once

namespace tethrix {

/// A level's progress between its bounds.
struct LevelProgress {
    float CurrentValue = 0;
    float MinValue = 0;
    float MaxValue = 0;
};

}  // namespace tethrix
