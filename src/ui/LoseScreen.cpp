/*
 * Adds a continue button to the base screen's entrance; its click gives a light haptic and reloads
 * the scene.
 */
#include "ui/LoseScreen.h"

#include "flow/LoadSystem.h"
#include "services/MyVibration.h"

namespace tethrix::Tethrix {

void LoseScreen::OnCreate() {
    Screen::OnCreate();
    if (continueButton) continueButton->OnClick.Add(this, &LoseScreen::ContinueButtonClick);
}

void LoseScreen::ContinueButtonClick() {
    MyVibration::Haptic(HapticKind::LightImpact);
    LoadSystem::Instance().ReloadScene();
}

}  // namespace tethrix::Tethrix
