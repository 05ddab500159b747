#pragma once
// Developer control: wins the level at once.

#include "ui/MyButton.h"

namespace tethrix {

class WinGameButton : public MyButton {
protected:
    void ClickButton() override;
};

}  // namespace tethrix
