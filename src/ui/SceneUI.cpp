/*
 * Sets the windows' starting state, then subscribes to the game loop's win and lose events, each
 * of which opens its end window after a delay.
 */
#include "ui/SceneUI.h"

#include "flow/GameLoop.h"
#include "platform/log/Log.h"

namespace tethrix {

void SceneUI::OnStart() {
    if (!gameWindow || !victoryWindow || !losingWindow) {
        // With a window missing, nothing is subscribed, so the loop's events open neither end
        // window.
        platform::Log::Error(
            platform::Format("{0}: SceneUI needs its game, victory and losing windows", Object().Name()));
        return;
    }
    gameWindow->Enable(true);
    victoryWindow->Enable(false);
    losingWindow->Enable(false);
    GameLoop& loop = GameLoop::Instance();
    loop.OnWinGame.Add(this, &SceneUI::GameLoop_OnWinGame);
    loop.OnLoseGame.Add(this, &SceneUI::GameLoop_OnLoseGame);
}

void SceneUI::GameLoop_OnWinGame() {
    if (victoryWindow) victoryWindow->Enable(true, kFadeSeconds, kVictoryDelay);
}

void SceneUI::GameLoop_OnLoseGame() {
    if (losingWindow) losingWindow->Enable(true, kFadeSeconds, kLosingDelay);
}

void SceneUI::SetActiveAllWindow(bool active) {
    // The handles hold three different types, so each is cast to the shared base to make one list.
    for (CanvasGroupBased* window :
         {static_cast<CanvasGroupBased*>(gameWindow.Get()), static_cast<CanvasGroupBased*>(victoryWindow.Get()),
          static_cast<CanvasGroupBased*>(losingWindow.Get())})
        if (window) window->Object().SetActive(active);
}

}  // namespace tethrix
