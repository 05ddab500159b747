#pragma once
// The top-level controller of the level-template system: shows the level
// manager's turning points in the scene's three windows, puts an
// interstitial between levels and asks the manager for the next one.
// Interface buttons call StartGame, NextLevel and RestartGame by name.

#include "flow/LevelManager.h"
#include "flow/LevelProgress.h"
#include "platform/base/Handle.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Component.h"
#include "ui/SceneUI.h"

namespace tethrix {

class MainController : public platform::Component {
public:
    /// Loads the current level.
    void StartGame();
    /// An interstitial (placement "default"), then the current level.
    void NextLevel();
    /// Hides the losing window, then as NextLevel.
    void RestartGame();
    /// The interstitial closed (or none was shown): loads the current level.
    void InterstitialClosed();

    platform::Handle<SceneUI> sceneUI;                                ///< authored
    platform::Handle<LevelManager> levelManager;                      ///< authored
    platform::Handle<platform::ParticleSystem> fireworksParticleSystem;  ///< authored: shown on a completed level

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void LevelManager_OnLevelLoaded();
    void LevelManager_OnLevelCompleted();
    void LevelManager_OnLevelNotPassed();
    void CurrentLevel_OnProgressUpdated(LevelProgress levelProgress);
    void UnsubscribeProgress();
    void ShowInterstitial();
    /// The window set, or null (logged) when a window is missing.
    SceneUI* Windows() const;
};

}  // namespace tethrix
