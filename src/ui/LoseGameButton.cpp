/*
 * An accepted press runs the base click, then loses the game through GameLoop.
 */
#include "ui/LoseGameButton.h"

#include "flow/GameLoop.h"

namespace tethrix {

void LoseGameButton::ClickButton() {
    if (!interactable) return;
    MyButton::ClickButton();
    GameLoop::Instance().LoseGame();
}

}  // namespace tethrix
