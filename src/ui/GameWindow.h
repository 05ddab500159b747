#pragma once
// The in-game window: "LEVEL n" and the level's progress bar.

#include "flow/LevelProgress.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "ui/CanvasGroupBased.h"
#include "ui/MyButton.h"

namespace tethrix {

class GameWindow : public CanvasGroupBased {
public:
    platform::Handle<platform::Label> currentLevelText;  ///< authored
    platform::Handle<platform::Image> progressImage;     ///< authored: its fill amount is the bar
    platform::Handle<MyButton> restartButton;            ///< authored; nothing here listens to it

    MyButton* RestartButton() const { return restartButton.Get(); }

    using CanvasGroupBased::Enable;
    /// Showing also writes the level number and empties the progress bar.
    void Enable(bool enabled) override;

    /// "LEVEL n" with the level counter of LoadSystem.
    void UpdateLevelText();
    void ResetProgressBar();
    /// Fills the bar to (current − min) / (max − min), kept within 0..1; empty when the bounds meet.
    void UpdateProgressBar(const LevelProgress& levelProgress);
};

}  // namespace tethrix
