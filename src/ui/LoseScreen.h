#pragma once
// The lose screen: continue replays the same level (no advertisement).

#include "platform/ui/Button.h"
#include "ui/Screen.h"

namespace tethrix::Tethrix {

class LoseScreen : public Screen {
public:
    platform::Handle<platform::Button> continueButton;  ///< authored

    /// A light haptic, the same level reloaded.
    void ContinueButtonClick();

protected:
    void OnCreate() override;
};

}  // namespace tethrix::Tethrix
