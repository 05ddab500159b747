#pragma once
// A wave of enemies: done when the last of them dies, and the next wave is
// announced one second after that death.

#include "platform/base/Handle.h"
#include "platform/tasks/FrameTask.h"
#include "route/Wave.h"

#include <vector>

namespace tethrix {

class Agress;

class AgressorWave : public Wave {
public:
    static constexpr float kNextWaveDelay = 1.0f;   ///< seconds after the last death
    static constexpr float kDespawnDuration = 0.3f;  ///< seconds a leftover takes to shrink away

    int GetAgressorCount() const { return static_cast<int>(agresses.size()); }
    /// The enemies still alive.
    const std::vector<platform::Handle<Agress>>& Agresses() const { return agresses; }

    /// An enemy of this wave died; ignored once the wave is done or for an enemy not in the list.
    void AgressorDead(Agress& agress);

    void TryDespawnWaveItems() override;  ///< shrinks the plain enemies still active; the list stays
    void ActiveWave() override;           ///< the base, then Aggro of every enemy in order

protected:
    void OnCreate() override;  // collects the enemies below this object and gives them this wave

private:
    platform::FrameTask NextWaveAfterDelay();

    std::vector<platform::Handle<Agress>> agresses;
};

}  // namespace tethrix
