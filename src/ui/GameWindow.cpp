/*
 * Takes the level number from LoadSystem and the progress from EnemyHandler. Each death makes it
 * ask for the current percentage, so it keeps no count of its own and a missed event is made good
 * by the next one.
 */
#include "ui/GameWindow.h"

#include "flow/LoadSystem.h"
#include "platform/log/Log.h"
#include "route/EnemyHandler.h"

#include <algorithm>

namespace tethrix {

void GameWindow::Enable(bool enabled) {
    CanvasGroupBased::Enable(enabled);
    if (!enabled) return;
    UpdateLevelText();
    ResetProgressBar();
}

void GameWindow::OnStart() {
    // Written here as well as in Enable, so the number appears even when nothing calls Enable.
    UpdateLevelText();
    EnemyHandler::Instance().OnActorDead.Add(this, &GameWindow::EnemyHandler_OnActorDead);
}

void GameWindow::EnemyHandler_OnActorDead() {
    // The figure is a percentage, hence the bounds 0 and 100: 25 becomes (25 - 0) / 100, a fill of
    // 0.25.
    UpdateProgressBar({EnemyHandler::Instance().GetPercentDeadActor(), 0, 100});
}

void GameWindow::UpdateLevelText() {
    if (currentLevelText) currentLevelText->text = platform::Format("LEVEL {0}", LoadSystem::Instance().Level());
}

void GameWindow::ResetProgressBar() {
    if (progressImage) progressImage->fillAmount = 0;
}

void GameWindow::UpdateProgressBar(const LevelProgress& levelProgress) {
    if (!progressImage) return;
    const float range = levelProgress.MaxValue - levelProgress.MinValue;
    // A level whose bounds meet reports no progress; dividing would fill the bar with NaN.
    const float fill = range != 0 ? (levelProgress.CurrentValue - levelProgress.MinValue) / range : 0.0f;
    progressImage->fillAmount = std::clamp(fill, 0.0f, 1.0f);
}

}  // namespace tethrix
