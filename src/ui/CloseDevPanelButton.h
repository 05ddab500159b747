#pragma once
// Developer control inside the developer panel: hides the panel again, so the
// level can be watched and played with its windows as a player sees them.

#include "ui/DevPanelWindow.h"
#include "ui/MyButton.h"

namespace tethrix {

class CloseDevPanelButton : public MyButton {
protected:
    void OnCreate() override;
    void ClickButton() override;

private:
    platform::Handle<DevPanelWindow> _devPanelWindow;
};

}  // namespace tethrix
