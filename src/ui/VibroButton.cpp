/*
 * Flips the stored vibration setting on a click and redraws the image from it; a button that is
 * not interactable changes nothing.
 */
#include "ui/VibroButton.h"

#include "core/Settings.h"
#include "services/MyVibration.h"

namespace tethrix {

void VibroButton::ClickButton() {
    if (!interactable) return;
    MyButton::ClickButton();
    Settings::SetVibrationEnabled(!Settings::VibrationEnabled());
    if (Settings::VibrationEnabled()) MyVibration::Haptic(HapticKind::LightImpact);
    ChangeImage();
}

void VibroButton::ChangeImage() {
    if (targetImage) targetImage->sprite = Settings::VibrationEnabled() ? onImage : offImage;
}

}  // namespace tethrix
