/*
 * Listens for the start of the game, then fades its canvas group out and deactivates the object
 * once the fade has ended.
 */
#include "ui/TapToPlay.h"

#include "flow/GameLoop.h"
#include "platform/ui/UiTweens.h"

namespace tethrix {

void TapToPlay::OnCreate() {
    _canvasGroup = GetComponent<platform::CanvasGroup>();
    GameLoop::Instance().OnStartGame.Add(this, &TapToPlay::Disable);
}

void TapToPlay::Disable() {
    if (!_canvasGroup) return;
    platform::tween::Fade(*_canvasGroup, 0, 0.5f).SetLink(this).OnComplete([this] { Object().SetActive(false); });
}

}  // namespace tethrix
