#include "ui/HideAllUIButton.h"

#include "platform/input/Input.h"
#include "ui/SceneUI.h"

#include <algorithm>

namespace tethrix {

using platform::Input;

void HideAllUIButton::OnCreate() {
    MyButton::OnCreate();
    _devPanelWindow = GetComponentInParent<DevPanelWindow>();
}

void HideAllUIButton::ClickButton() {
    if (!interactable) return;
    MyButton::ClickButton();
    SceneUI::Instance().SetActiveAllWindow(false);
    if (_devPanelWindow) _devPanelWindow->Enable(false);
    StopTask(cornerWatchLoop);
    cornerWatchLoop = StartTask(WatchCorner());
}

platform::FrameTask HideAllUIButton::WatchCorner() {
    const float width = static_cast<float>(Input::ScreenWidth());
    const float height = static_cast<float>(Input::ScreenHeight());
    const float corner = std::min(width, height) / 5;
    while (true) {
        // Waiting first: the press that hid everything must not count, even
        // when this button sits in the corner.
        co_await platform::NextFrame{};
        if (!Input::GetPointerDown()) continue;
        platform::Vector2 p = Input::PointerPosition();  // window pixels, y down
        if (p.x > width - corner && p.y < corner) {
            SceneUI::Instance().SetActiveAllWindow(true);
            co_return;
        }
    }
}

}  // namespace tethrix
