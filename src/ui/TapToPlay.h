#pragma once
// The "tap to play" overlay: fades out over 0.5 s when play starts, then
// deactivates its object. Its graphics must not take presses: the first tap
// has to reach the launcher.

#include "platform/ui/CanvasGroup.h"
#include "platform/scene/Component.h"

namespace tethrix {

class TapToPlay : public platform::Component {
public:
    void Disable();

protected:
    void OnCreate() override;

private:
    platform::Handle<platform::CanvasGroup> _canvasGroup;
};

}  // namespace tethrix
