#pragma once
// Developer control: makes the developer panel under the nearest canvas when
// created, and shows it on each press. With isEnable off the button removes
// itself and no panel exists.

#include "platform/content/TemplateRef.h"
#include "ui/DevPanelWindow.h"
#include "ui/MyButton.h"

namespace tethrix {

class DevPanelButton : public MyButton {
public:
    platform::TemplateRef devPanelWindowPrefab;  ///< authored: the developer panel
    bool isEnable = false;                       ///< authored: the developer panel exists

    /// The panel made at creation, or null.
    DevPanelWindow* DevPanel() const { return _devPanelWindow.Get(); }

protected:
    void OnCreate() override;
    void ClickButton() override;

private:
    void Init();
    void ActivateDevPanel();

    platform::Handle<DevPanelWindow> _devPanelWindow;
};

}  // namespace tethrix
