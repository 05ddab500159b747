/*
 * Animates the opening of the win window and moves the game on after the continue click. The click
 * only asks for the ad; WinGameLogic runs later, from the ads manager's callback.
 */
#include "ui/VictoryWindow.h"

#include "flow/LoadSystem.h"
#include "fx/HouseThemeChange.h"
#include "fx/ThemeChanger.h"
#include "platform/tween/TransformTweens.h"
#include "services/MyAdsManager.h"
#include "services/MyAnalyticsManager.h"

namespace tethrix {

void VictoryWindow::OnCreate() {
    if (continueButton) continueButton->OnClick.Add(this, &VictoryWindow::ContinueClicked);
}

void VictoryWindow::ContinueClicked() {
    // The callback holds a handle instead of a bare this, so it does nothing if the window is
    // destroyed before the callback runs.
    MyAdsManager::InterstitialShow(
        [self = platform::Handle<VictoryWindow>(this)] {
            if (self) self->WinGameLogic();
        },
        "default");
}

void VictoryWindow::PlayOpening() {
    PopIn(winRays.Get(), 0.3f);
    PopIn(winIcon.Get(), 0);
    if (continueButton) PopIn(continueButton->GetComponent<platform::RectTransform>(), 0.6f);
    // 180 degrees in 8 seconds is 22.5 degrees a second; linear easing keeps that speed even
    // within each loop.
    if (winRays)
        Keep(platform::tween::LocalRotate(winRays->GetTransform(), platform::Vector3{0, 0, -180}, 8)
                 .SetEase(platform::Ease::Linear)
                 .SetLoops(-1, platform::LoopType::Restart));
}

void VictoryWindow::WinGameLogic() {
    MyAnalyticsManager::LevelWin(0);
    ThemeChanger::Instance().CalculateNextTheme();
    HouseThemeChange::Instance().CalculateNextTheme();
    // The level must be chosen before ReloadScene, which loads the chosen one.
    LoadSystem::Instance().CalculateNextLevel();
    LoadSystem::Instance().ReloadScene();
}

}  // namespace tethrix
