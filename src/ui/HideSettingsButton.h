#pragma once
// Closes the settings panel (SettingButton listens to its OnClick), silently.

#include "ui/MyButton.h"

namespace tethrix {

class HideSettingsButton : public MyButton {
protected:
    void OnCreate() override;
};

}  // namespace tethrix
