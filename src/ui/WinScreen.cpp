#include "ui/WinScreen.h"

#include "flow/LoadSystem.h"
#include "fx/HouseThemeChange.h"
#include "fx/ThemeChanger.h"
#include "services/MyAdsManager.h"
#include "services/MyVibration.h"

namespace tethrix::Tethrix {

void WinScreen::OnCreate() {
    Screen::OnCreate();
    if (continueButton) continueButton->OnClick.Add(this, &WinScreen::ContinueClicked);
}

void WinScreen::ContinueClicked() {
    MyAdsManager::InterstitialShow(
        [self = platform::Handle<WinScreen>(this)] {
            if (self) self->ContinueButtonClick();
        },
        "default");
}

void WinScreen::ContinueButtonClick() {
    MyVibration::Haptic(HapticKind::LightImpact);
    // A win counts toward the next look whichever end-of-level set the level carries,
    // so the themes change every few wins and not only after window-set levels.
    ThemeChanger::Instance().CalculateNextTheme();
    HouseThemeChange::Instance().CalculateNextTheme();
    LoadSystem::Instance().CalculateNextLevel();
    LoadSystem::Instance().ReloadScene();
}

}  // namespace tethrix::Tethrix
