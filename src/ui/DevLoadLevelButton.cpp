/*
 * Uses one number, _levelID + 1, as both player level and scene index: entry 4 gives 5 for both.
 */
#include "ui/DevLoadLevelButton.h"

#include "core/Statistics.h"
#include "flow/LoadSystem.h"

namespace tethrix {

void DevLoadLevelButton::ClickButton() {
    if (!interactable) return;
    MyButton::ClickButton();
    Statistics::SetPlayerLevel(_levelID + 1);
    LoadSystem::Instance().LoadByIndex(_levelID + 1);
}

}  // namespace tethrix
