#include "ui/WinScreen.h"

#include "flow/LoadSystem.h"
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
    LoadSystem::Instance().CalculateNextLevel();
    LoadSystem::Instance().ReloadScene();
}

}  // namespace tethrix::Tethrix
