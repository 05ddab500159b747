/*
 * Runs the base button's setup, then turns its click haptic off.
 */
#include "ui/HideSettingsButton.h"

namespace tethrix {

void HideSettingsButton::OnCreate() {
    MyButton::OnCreate();
    DisableVibroClick();
}

}  // namespace tethrix
