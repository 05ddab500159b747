#pragma once
// The level's waves in route order: which one the player is at or heading
// for, and the announcement that a wave is done. The wave list should end with
// a FinishWave, which is never done.

#include "core/Singleton.h"
#include "platform/base/Event.h"
#include "platform/base/Handle.h"

#include <string_view>
#include <vector>

namespace tethrix {

class Wave;

class WaveController : public Singleton<WaveController> {
public:
    static constexpr std::string_view kTypeName = "WaveController";

    platform::Event<> OnNextWave;   ///< a wave is done and the player may go on
    platform::Event<> OnEnemyDead;  ///< an enemy of an enemy wave died

    /// Skips every wave that is done, clears the main rope and returns the wave
    /// at the index; empty when every wave from the index on is done.
    platform::Handle<Wave> GetCurrentWave();
    /// Raises OnNextWave unless the index has passed the last wave.
    void TryNextWave();
    /// Clears the leftovers of every wave before `wave`, nearest first.
    void TryDespawnWave(const Wave& wave);
    /// Does nothing; the player calls it on arrival at a stand point.
    void DespawnPreviousWave() {}
    /// The game loop's LoseGame; for a control to bind.
    void LoseGame();

    int CurrentWaveId() const { return currentWaveId; }
    const std::vector<platform::Handle<Wave>>& Waves() const { return waves; }

protected:
    void OnCreate() override;  // collects the active waves below this object, in hierarchy order

private:
    std::vector<platform::Handle<Wave>> waves;
    int currentWaveId = 0;
};

}  // namespace tethrix
