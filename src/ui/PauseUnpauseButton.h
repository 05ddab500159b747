#pragma once
// Developer control: stops and restarts game time (time scale 0 or 1).

#include "platform/ui/Label.h"
#include "ui/MyButton.h"

namespace tethrix {

class PauseUnpauseButton : public MyButton {
public:
    platform::Handle<platform::Label> text;  ///< authored: "Pause" or "Unpause"
    bool paused = false;

protected:
    void ClickButton() override;
};

}  // namespace tethrix
