/*
 * Tracks progress by an index that moves only forward, and only in GetCurrentWave; TryNextWave
 * tests it without advancing it.
 */
#include "route/WaveController.h"

#include "flow/GameLoop.h"
#include "rope/RopeController.h"
#include "route/Wave.h"

namespace tethrix {

void WaveController::OnCreate() {
    waves.clear();
    for (Wave* wave : GetComponentsInChildren<Wave>()) waves.emplace_back(wave);
}

platform::Handle<Wave> WaveController::GetCurrentWave() {
    // An empty handle stops the scan as well and is then returned. With waves 0 and 1 done and 2
    // open, the index goes from 0 to 2.
    const int count = static_cast<int>(waves.size());
    while (currentWaveId < count && waves[currentWaveId] && waves[currentWaveId]->AlreadyActivated()) ++currentWaveId;
    RopeController::Instance().ClearMainRope();
    // Past the last wave (a level without a finish wave) there is no answer.
    if (currentWaveId >= count) return {};
    return waves[currentWaveId];
}

void WaveController::TryNextWave() {
    if (currentWaveId == static_cast<int>(waves.size())) return;
    OnNextWave.Raise();
}

void WaveController::TryDespawnWave(const Wave& wave) {
    // A wave that is not in the list leaves k at -1, so nothing is cleared; k = 3 clears 2, 1, 0.
    int k = -1;
    for (int i = 0; i < static_cast<int>(waves.size()); ++i)
        if (waves[i].Get() == &wave) k = i;
    for (int i = k - 1; i >= 0; --i)
        if (waves[i]) waves[i]->TryDespawnWaveItems();
}

void WaveController::LoseGame() { GameLoop::Instance().LoseGame(); }

}  // namespace tethrix
