/*
 * Makes the panel from its template once, at creation, and keeps a handle for later presses. When
 * there is no canvas above, no copy, or no DevPanelWindow on it, the handle stays empty and a
 * press shows nothing.
 */
#include "ui/DevPanelButton.h"

#include "platform/ui/Canvas.h"

namespace tethrix {

void DevPanelButton::OnCreate() {
    if (!isEnable) {
        Object().SetActive(false);
        // Leaves before the base setup and Init, so a disabled button creates no panel.
        return;
    }
    MyButton::OnCreate();
    Init();
}

void DevPanelButton::Init() {
    auto* canvas = GetComponentInParent<platform::Canvas>();
    if (!canvas) return;
    if (platform::SceneObject* copy = platform::Instantiate(devPanelWindowPrefab, &canvas->GetTransform()))
        _devPanelWindow = copy->GetComponent<DevPanelWindow>();
}

void DevPanelButton::ClickButton() {
    if (!interactable) return;
    MyButton::ClickButton();
    if (isEnable) ActivateDevPanel();
}

void DevPanelButton::ActivateDevPanel() {
    if (_devPanelWindow) _devPanelWindow->Enable(true);
}

}  // namespace tethrix
