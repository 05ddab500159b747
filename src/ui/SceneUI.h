#pragma once
// The scene's window set: the game window, shown from the start, and the two
// end windows, opened by the game loop's verdict (1.5 s after a win, 1 s
// after a loss).

#include "core/Singleton.h"
#include "ui/GameWindow.h"
#include "ui/LosingWindow.h"
#include "ui/VictoryWindow.h"

#include <string_view>

namespace tethrix {

class SceneUI : public Singleton<SceneUI> {
public:
    static constexpr std::string_view kTypeName = "SceneUI";

    platform::Handle<tethrix::GameWindow> gameWindow;        ///< authored
    platform::Handle<tethrix::VictoryWindow> victoryWindow;  ///< authored
    platform::Handle<tethrix::LosingWindow> losingWindow;    ///< authored

    tethrix::GameWindow* GameWindow() const { return gameWindow.Get(); }
    tethrix::VictoryWindow* VictoryWindow() const { return victoryWindow.Get(); }
    tethrix::LosingWindow* LosingWindow() const { return losingWindow.Get(); }

    /// Activates or deactivates the objects of the three windows.
    void SetActiveAllWindow(bool active);

protected:
    void OnStart() override;

private:
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kVictoryDelay = 1.5f;
    static constexpr float kLosingDelay = 1.0f;

    void GameLoop_OnWinGame();
    void GameLoop_OnLoseGame();
};

}  // namespace tethrix
