#pragma once
// The window of a lost level. Its restart button reports the failure with the
// share of enemies killed and replays the same level (no advertisement).

#include "ui/EndLevelWindow.h"
#include "ui/MyButton.h"

namespace tethrix {

class LosingWindow : public EndLevelWindow {
public:
    platform::Handle<MyButton> restartButton;            ///< authored
    platform::Handle<platform::RectTransform> loseEmoji;  ///< authored
    platform::Handle<platform::RectTransform> loseIcon;   ///< authored

    MyButton* RestartButton() const { return restartButton.Get(); }

    /// Reports the failure (percent of enemies dead, cut toward zero) and reloads the same level.
    void LoseGameLogic();

protected:
    void OnCreate() override;
    platform::HapticKind OpeningHaptic() const override { return platform::HapticKind::Failure; }
    void PlayOpening() override;
};

}  // namespace tethrix
