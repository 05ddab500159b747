/*
 * Flips the paused flag on each accepted press, then sets the time scale and the label from it.
 */
#include "ui/PauseUnpauseButton.h"

#include "platform/scene/Time.h"

namespace tethrix {

void PauseUnpauseButton::ClickButton() {
    if (!interactable) return;
    MyButton::ClickButton();
    paused = !paused;
    platform::Time::SetScale(paused ? 0.0f : 1.0f);
    if (text) text->text = paused ? "Unpause" : "Pause";
}

}  // namespace tethrix
