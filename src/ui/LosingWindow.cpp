/*
 * Wires the restart button to LoseGameLogic and pops in the window's elements when it opens.
 */
#include "ui/LosingWindow.h"

#include "flow/LoadSystem.h"
#include "route/EnemyHandler.h"
#include "services/MyAnalyticsManager.h"

namespace tethrix {

void LosingWindow::OnCreate() {
    if (restartButton) restartButton->OnClick.Add(this, &LosingWindow::LoseGameLogic);
}

void LosingWindow::PlayOpening() {
    PopIn(loseEmoji.Get(), 0.3f);
    PopIn(loseIcon.Get(), 0);
    if (restartButton) PopIn(restartButton->GetComponent<platform::RectTransform>(), 0.6f);
}

void LosingWindow::LoseGameLogic() {
    // Reported before the reload is asked for, so the figure is that of the level just lost; the
    // cast turns 66.7 into 66.
    MyAnalyticsManager::LevelFailed(static_cast<int>(EnemyHandler::Instance().GetPercentDeadActor()), 0);
    LoadSystem::Instance().ReloadScene();
}

}  // namespace tethrix
