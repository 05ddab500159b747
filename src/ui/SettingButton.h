#pragma once
// Opens and closes the settings panel with a 0.3 s fade. The panel takes
// presses only once an opening fade has ended.

#include "platform/ui/CanvasGroup.h"
#include "ui/HideSettingsButton.h"
#include "ui/MyButton.h"

namespace tethrix {

class SettingButton : public MyButton {
public:
    platform::Handle<platform::CanvasGroup> childCanvas;    ///< authored: the settings panel
    platform::Handle<HideSettingsButton> _settingsButton;   ///< authored: the panel's close button
    bool isActivated = false;                               ///< the panel is open (or opening)

    void CloseSettings();
    /// Interactivity and hit-testing of the panel.
    void SetEnableClick(bool enabled);

protected:
    void OnCreate() override;
    void ClickButton() override;

private:
    static constexpr float kFadeSeconds = 0.3f;
    void FadePanel(bool open);
};

}  // namespace tethrix
