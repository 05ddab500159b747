/*
 * Finds the enclosing panel once at creation; a press runs the base button's click first, then
 * hides the panel without a fade.
 */
#include "ui/CloseDevPanelButton.h"

namespace tethrix {

void CloseDevPanelButton::OnCreate() {
    MyButton::OnCreate();
    _devPanelWindow = GetComponentInParent<DevPanelWindow>();
}

void CloseDevPanelButton::ClickButton() {
    if (!interactable) return;
    MyButton::ClickButton();
    if (_devPanelWindow) _devPanelWindow->Enable(false);
}

}  // namespace tethrix
