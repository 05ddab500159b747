#pragma once
// Developer control inside the developer panel: hides the three windows and
// the panel (for clean screenshots) until a press lands in the top-right
// corner of the screen, a square a fifth of the screen's shorter side.

#include "platform/tasks/FrameTask.h"
#include "ui/DevPanelWindow.h"
#include "ui/MyButton.h"

namespace tethrix {

class HideAllUIButton : public MyButton {
protected:
    void OnCreate() override;
    void ClickButton() override;

private:
    platform::FrameTask WatchCorner();

    platform::Handle<DevPanelWindow> _devPanelWindow;
    platform::TaskHandle cornerWatchLoop;
};

}  // namespace tethrix
