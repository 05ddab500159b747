#pragma once
// The in-game window: "LEVEL n" and the level's progress bar, which fills
// with the share of the level's enemies that are dead (the figure a loss
// reports), so it is full when the last wave falls. It writes the level
// number and follows the deaths by itself, so it serves the window set and
// the screen set alike.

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

protected:
    void OnStart() override;  // writes the level number, listens to the enemy handler's deaths

private:
    void EnemyHandler_OnActorDead();
};

}  // namespace tethrix
