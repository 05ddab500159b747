/*
 * A click wins the level through GameLoop, if the button is interactable.
 */
#include "ui/WinGameButton.h"

#include "flow/GameLoop.h"

namespace tethrix {

void WinGameButton::ClickButton() {
    if (!interactable) return;
    MyButton::ClickButton();
    GameLoop::Instance().WinGame();
}

}  // namespace tethrix
