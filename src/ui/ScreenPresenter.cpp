/*
 * The event handlers and ShowWinScreen all go through ShowScreen, which starts a task that waits,
 * gives a haptic and instantiates the template.
 */
#include "ui/ScreenPresenter.h"

#include "flow/GameLoop.h"
#include "services/MyVibration.h"

namespace tethrix {

void ScreenPresenter::OnCreate() {
    _canvas = GetComponent<platform::Canvas>();
    GameLoop& loop = GameLoop::Instance();
    loop.OnWinGame.Add(this, &ScreenPresenter::GameLoop_OnWinGame);
    loop.OnLoseGame.Add(this, &ScreenPresenter::GameLoop_OnLoseGame);
}

void ScreenPresenter::GameLoop_OnWinGame() { ShowScreen(winScreen, 1.5f); }

void ScreenPresenter::GameLoop_OnLoseGame() { ShowScreen(loseScreen, 1.0f); }

void ScreenPresenter::ShowWinScreen() { ShowScreen(winScreen, 1.0f); }

void ScreenPresenter::ShowScreen(const platform::TemplateRef& screen, float delay) {
    StartTask(ShowAfter(screen, delay));
}

// The template is taken by value: the task goes on after ShowScreen has returned, when a reference
// to the caller's argument might no longer be valid.
platform::FrameTask ScreenPresenter::ShowAfter(platform::TemplateRef screen, float delay) {
    co_await platform::WaitSeconds{delay};
    MyVibration::Haptic(HapticKind::Selection);
    platform::Instantiate(screen, _canvas ? &_canvas->GetTransform() : nullptr);
}

}  // namespace tethrix
