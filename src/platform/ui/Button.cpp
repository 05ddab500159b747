/*
 * Keeps a held flag from press and release events, raises OnClick if the button is active and
 * interactable, and picks the target graphic's tint from that flag and the group state.
 */
#include "platform/ui/Button.h"

#include "platform/ui/Graphic.h"

namespace tethrix::platform {

bool Button::IsInteractable() const { return interactable && GroupState::Of(Object()).interactable; }

void Button::Click() {
    if (IsActiveAndEnabled() && IsInteractable()) OnClick.Raise();
}

Graphic* Button::Target() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

void Button::ApplyTint(const GroupState& groups) const {
    Graphic* target = Target();
    if (!target) return;
    // Disabled is tested first, so a button switched off while held shows disabledColor, not
    // pressedColor.
    if (!interactable || !groups.interactable) target->SetTint(disabledColor);
    else target->SetTint(pressed_ ? pressedColor : normalColor);
}

void Button::OnPointerDown(const PointerEventData&) { pressed_ = true; }

void Button::OnPointerUp(const PointerEventData&) { pressed_ = false; }

void Button::OnPointerClick(const PointerEventData&) { Click(); }

}  // namespace tethrix::platform
