#pragma once
// The win screen: continue asks for an interstitial, then moves the themes and
// the level on and reloads the scene.

#include "platform/ui/Button.h"
#include "ui/Screen.h"

namespace tethrix::Tethrix {

class WinScreen : public Screen {
public:
    platform::Handle<platform::Button> continueButton;  ///< authored

    /// A light haptic, the next themes and level, the scene reloaded.
    void ContinueButtonClick();

protected:
    void OnCreate() override;

private:
    void ContinueClicked();
};

}  // namespace tethrix::Tethrix
