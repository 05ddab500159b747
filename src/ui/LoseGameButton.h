#pragma once
// Developer control: loses the level at once.

#include "ui/MyButton.h"

namespace tethrix {

class LoseGameButton : public MyButton {
protected:
    void ClickButton() override;
};

}  // namespace tethrix
