#pragma once
// Developer control: moves the sky theme on at once.

#include "ui/MyButton.h"

namespace tethrix {

class ThemeChangeButton : public MyButton {
protected:
    void ClickButton() override;
};

}  // namespace tethrix
