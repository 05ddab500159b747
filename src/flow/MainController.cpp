/*
 * Turns level outcomes into window changes and button presses into level loads. OnStart subscribes
 * to the level manager and requests the first load; OnLevelLoaded then brings up the game window
 * and attaches the progress handler to the new copy. A win or a loss detaches that handler and
 * swaps the game window for the victory or the losing one. NextLevel and RestartGame go through
 * the interstitial, whose callback requests the next load.
 */
#include "flow/MainController.h"

#include "platform/log/Log.h"
#include "platform/scene/Time.h"
#include "services/MyAdsManager.h"
#include "services/MyVibration.h"

namespace tethrix {

void MainController::OnCreate() { platform::Time::SetTargetFrameRate(60); }

void MainController::OnStart() {
    if (!levelManager) {
        platform::Log::Error(platform::Format("{0}: MainController has no level manager", Object().Name()));
        return;
    }
    // Subscribed before the load below, so that even an OnLevelLoaded raised during that call
    // reaches its handler.
    levelManager->OnLevelLoaded.Add(this, &MainController::LevelManager_OnLevelLoaded);
    levelManager->OnLevelCompleted.Add(this, &MainController::LevelManager_OnLevelCompleted);
    levelManager->OnLevelNotPassed.Add(this, &MainController::LevelManager_OnLevelNotPassed);
    levelManager->LoadLevel();
}

void MainController::StartGame() {
    if (levelManager) levelManager->LoadLevel();
}

void MainController::NextLevel() { ShowInterstitial(); }

void MainController::RestartGame() {
    UnsubscribeProgress();
    // LevelManager_OnLevelLoaded hides only the victory window, so the losing one has to be closed
    // here.
    if (SceneUI* ui = Windows()) ui->LosingWindow()->Enable(false);
    ShowInterstitial();
}

void MainController::InterstitialClosed() {
    if (levelManager) levelManager->LoadLevel();
}

void MainController::ShowInterstitial() {
    // The callback keeps a handle, not a bare this: the controller may be gone when it runs, and
    // the load is then dropped.
    MyAdsManager::InterstitialShow(
        [self = platform::Handle<MainController>(this)] {
            if (self) self->InterstitialClosed();
        },
        "default");
}

void MainController::LevelManager_OnLevelLoaded() {
    if (fireworksParticleSystem) {
        fireworksParticleSystem->Stop();
        fireworksParticleSystem->Object().SetActive(false);
    }
    // Each load makes a new copy of a template, so the progress handler must be attached again
    // every time.
    if (Level* level = levelManager->CurrentLevel())
        level->OnProgressUpdated.Add(this, &MainController::CurrentLevel_OnProgressUpdated);
    if (SceneUI* ui = Windows()) {
        ui->VictoryWindow()->Enable(false);
        ui->GameWindow()->Enable(true);
    }
}

void MainController::CurrentLevel_OnProgressUpdated(LevelProgress levelProgress) {
    if (SceneUI* ui = Windows()) ui->GameWindow()->UpdateProgressBar(levelProgress);
}

void MainController::LevelManager_OnLevelCompleted() {
    UnsubscribeProgress();
    if (fireworksParticleSystem) {
        fireworksParticleSystem->Object().SetActive(true);
        // Activating the object may already have started the particles; Play is then skipped.
        if (!fireworksParticleSystem->IsPlaying()) fireworksParticleSystem->Play();
    }
    if (SceneUI* ui = Windows()) {
        ui->GameWindow()->Enable(false);
        ui->VictoryWindow()->Enable(true);
    }
    MyVibration::Haptic(HapticKind::Selection);
}

void MainController::LevelManager_OnLevelNotPassed() {
    UnsubscribeProgress();
    if (SceneUI* ui = Windows()) {
        ui->GameWindow()->Enable(false);
        ui->LosingWindow()->Enable(true);
    }
    MyVibration::Haptic(HapticKind::Selection);
}

void MainController::UnsubscribeProgress() {
    if (!levelManager) return;
    if (Level* level = levelManager->CurrentLevel())
        level->OnProgressUpdated.Remove(this, &MainController::CurrentLevel_OnProgressUpdated);
}

SceneUI* MainController::Windows() const {
    SceneUI* ui = sceneUI.Get();
    // One missing window fails the whole set, so callers can use all three without checking each.
    if (!ui || !ui->GameWindow() || !ui->VictoryWindow() || !ui->LosingWindow()) {
        platform::Log::Error(platform::Format("{0}: MainController needs a scene interface with its three windows",
                                              Object().Name()));
        return nullptr;
    }
    return ui;
}

}  // namespace tethrix
