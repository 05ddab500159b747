#pragma once
// Developer control: the frame-rate overlay on or off. Greyed out, and deaf
// to presses, in a scene without a FpsCounter.

#include "platform/ui/Label.h"
#include "ui/MyButton.h"

namespace tethrix {

class ShowHideFpsCounter : public MyButton {
public:
    platform::Handle<platform::Label> text;  ///< authored: "Hide FPS" or "Show FPS"
    bool isShow = false;

    void RefreshText();

protected:
    void OnCreate() override;
    void ClickButton() override;
};

}  // namespace tethrix
