/*
 * Brings a screen in as a chain: the root group fades in, the end of that fade calls ElementsIn,
 * and this fades the content and starts the pop-ins.
 */
#include "ui/Screen.h"

#include "platform/tween/TransformTweens.h"
#include "platform/ui/UiTweens.h"

namespace tethrix::Tethrix {

void Screen::OnCreate() {
    _canvasGroup = GetComponent<platform::CanvasGroup>();
    if (_elements) {
        _elements->interactable = false;
        _elements->alpha = 0;
    }
    // Without a canvas group there is no fade whose end could call ElementsIn, so it is called
    // directly.
    if (!_canvasGroup) {
        ElementsIn();
        return;
    }
    _canvasGroup->alpha = 0;
    platform::tween::Fade(*_canvasGroup, 1, 0.3f).SetLink(this).OnComplete([this] { ElementsIn(); });
}

void Screen::ElementsIn() {
    if (_elements) {
        _elements->interactable = true;
        platform::tween::Fade(*_elements, 1, 0.1f);
    }
    ActivateElements();
}

void Screen::ActivateElements() {
    ScaledView(label.Get(), 0.2f, 0);
    ScaledView(icon.Get(), 0.2f, 0.1f);
    ScaledView(button.Get(), 0.2f, 0.2f);
}

void Screen::ScaledView(platform::RectTransform* view, float duration, float delay) {
    if (!view) return;
    platform::Transform& transform = view->GetTransform();
    // Set before the delay starts, so the view stays invisible while it waits its turn.
    transform.SetLocalScale({0, 0, 0});
    platform::tween::Scale(transform, 1.0f, duration).SetDelay(delay).SetEase(platform::Ease::OutCirc);
}

}  // namespace tethrix::Tethrix
