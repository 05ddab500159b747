/*
 * Keeps a list of living enemies that shrinks with each reported death. OnCreate collects them and
 * hands each one this wave; once AgressorDead empties the list, a delayed task asks WaveController
 * for the next wave.
 */
#include "route/AgressorWave.h"

#include "enemies/Agress.h"
#include "platform/tween/TransformTweens.h"
#include "route/WaveController.h"

#include <algorithm>

namespace tethrix {

void AgressorWave::OnCreate() {
    agresses.clear();
    for (Agress* agress : GetComponentsInChildren<Agress>()) agresses.emplace_back(agress);
    for (const auto& agress : agresses) agress->WaveInit(*this);
}

void AgressorWave::ActiveWave() {
    Wave::ActiveWave();
    // A copy: an enemy that dies of its own Aggro leaves the list meanwhile.
    const auto enemies = agresses;
    for (const auto& agress : enemies)
        if (agress) agress->Aggro();
}

void AgressorWave::AgressorDead(Agress& agress) {
    if (alreadyActivated) return;
    const auto it = std::find(agresses.begin(), agresses.end(), platform::Handle<Agress>(&agress));
    // A second report for the same enemy ends here, so OnEnemyDead is raised once per enemy.
    if (it == agresses.end()) return;
    agresses.erase(it);
    WaveController::Instance().OnEnemyDead.Raise();
    if (agresses.empty()) {
        // Set before the delay starts, so a late report cannot start a second one.
        alreadyActivated = true;
        StartTask(NextWaveAfterDelay());
    }
}

platform::FrameTask AgressorWave::NextWaveAfterDelay() {
    co_await platform::WaitSeconds{kNextWaveDelay};
    WaveController::Instance().TryNextWave();
}

void AgressorWave::TryDespawnWaveItems() {
    Wave::TryDespawnWaveItems();
    for (const auto& agress : agresses) {
        if (!agress || !agress->Object().ActiveSelf() || !agress->IsPlainItem()) continue;
        const platform::Handle<platform::SceneObject> item = &agress->Object();
        // The callback holds a handle because the object may be gone when the shrinking ends.
        platform::tween::Scale(item->GetTransform(), 0.0f, kDespawnDuration).OnComplete([item] {
            if (item) item->SetActive(false);
        });
    }
}

}  // namespace tethrix
