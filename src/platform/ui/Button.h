#pragma once
// A pressable control. It clicks when a press that went down on it is
// released over it again: the phone convention, which lets a thumb that
// landed on the wrong button slide off to cancel. The press itself is taken by
// the interface as soon as it lands (it never reaches the play area).
//
// A button is interactable when its own flag and every canvas group above it
// allow it; otherwise it still swallows presses but does not click, and its
// target graphic shows the disabled tint. Tints switch at once (no fade); the
// pressed tint shows while the press that went down on the button is held.

#include "platform/base/Event.h"
#include "platform/input/PointerEvents.h"
#include "platform/scene/Component.h"
#include "platform/ui/CanvasGroup.h"

namespace tethrix::platform {

class Graphic;

class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    Event<> OnClick;

    bool interactable = true;
    /// The graphic tinted by the button's state; none: the graphic on the button's own object.
    Handle<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    /// Its own flag and the canvas groups above allow clicks.
    bool IsInteractable() const;
    /// A press that went down on it is still held.
    bool IsPressed() const { return pressed_; }
    /// Clicks as a release over the button would (the autoplay bot, tests).
    void Click();

    /// Sets the target graphic's tint for the state, given the groups above the button.
    void ApplyTint(const GroupState& groups) const;

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;

protected:
    void OnDisable() override { pressed_ = false; }

private:
    Graphic* Target() const;
    bool pressed_ = false;
};

}  // namespace tethrix::platform
