#pragma once
// The window of a won level. Its continue button asks for an interstitial;
// once the ads manager hands back, the win is reported, the themes and the
// level move on, and the scene reloads with the next level.

#include "ui/EndLevelWindow.h"
#include "ui/MyButton.h"

namespace tethrix {

class VictoryWindow : public EndLevelWindow {
public:
    platform::Handle<MyButton> continueButton;         ///< authored
    platform::Handle<platform::RectTransform> winRays;  ///< authored: the rays behind the icon
    platform::Handle<platform::RectTransform> winIcon;  ///< authored

    MyButton* ContinueButton() const { return continueButton.Get(); }

    /// Reports the win, moves the themes and the level on, reloads the scene.
    void WinGameLogic();

protected:
    void OnCreate() override;
    platform::HapticKind OpeningHaptic() const override { return platform::HapticKind::Selection; }
    void PlayOpening() override;

private:
    void ContinueClicked();
};

}  // namespace tethrix
