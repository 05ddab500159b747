#include "ui/SettingButton.h"

#include "platform/ui/UiTweens.h"

namespace tethrix {

void SettingButton::OnCreate() {
    MyButton::OnCreate();
    if (_settingsButton) _settingsButton->OnClick.Add(this, &SettingButton::CloseSettings);
    SetEnableClick(false);
}

void SettingButton::ClickButton() {
    if (!interactable) return;
    MyButton::ClickButton();
    isActivated = !isActivated;
    FadePanel(isActivated);
}

void SettingButton::CloseSettings() {
    isActivated = false;
    FadePanel(false);
}

// Fades are not cut short: a quick second press runs against the first, and
// whichever ends last leaves the panel's interactivity as it should be.
void SettingButton::FadePanel(bool open) {
    if (!childCanvas) return;
    platform::tween::Fade(*childCanvas, open ? 1.0f : 0.0f, kFadeSeconds)
        .SetLink(this)
        .OnComplete([this, open] { SetEnableClick(open); });
}

void SettingButton::SetEnableClick(bool enabled) {
    if (!childCanvas) return;
    childCanvas->interactable = enabled;
    childCanvas->blocksRaycasts = enabled;
}

}  // namespace tethrix
