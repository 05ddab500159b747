/*
 * Counts seconds in a task that the analytics manager's two level events start and stop; the
 * static value stays readable after the stop.
 */
#include "services/LevelLengthTimer.h"

#include "services/MyAnalyticsManager.h"

namespace tethrix {

void LevelLengthTimer::OnEnable() {
    MyAnalyticsManager::OnLevelStart.Add(this, &LevelLengthTimer::OnLevelStart);
    MyAnalyticsManager::OnLevelFinish.Add(this, &LevelLengthTimer::OnLevelFinish);
}

void LevelLengthTimer::OnDisable() {
    MyAnalyticsManager::OnLevelStart.Remove(this, &LevelLengthTimer::OnLevelStart);
    MyAnalyticsManager::OnLevelFinish.Remove(this, &LevelLengthTimer::OnLevelFinish);
}

void LevelLengthTimer::OnLevelStart() {
    // A start can come without a finish before it; a count left running would add to value
    // alongside the new one.
    StopAllTasks();
    value = 0;
    StartTask(Count());
}

void LevelLengthTimer::OnLevelFinish() { StopAllTasks(); }

platform::FrameTask LevelLengthTimer::Count() {
    while (true) {
        // The wait comes before the addition, so only full seconds count: 2.9 seconds read as 2.
        co_await platform::WaitSeconds{1};
        value += 1;
    }
}

}  // namespace tethrix
