/*
 * Routes clicks of the Button on the same object to the virtual ClickButton, so a derived kind's
 * override runs for them.
 */
#include "ui/MyButton.h"

#include "services/MyVibration.h"

namespace tethrix {

void MyButton::OnCreate() {
    image = GetComponent<platform::Image>();
    button = GetComponent<platform::Button>();
    interactable = true;
    if (button) button->OnClick.Add(this, [this] { ClickButton(); });
}

void MyButton::ClickButton() {
    if (!interactable) return;
    OnClick.Raise();
    if (vibro) MyVibration::Haptic(HapticKind::LightImpact);
}

void MyButton::SetInteractable(bool value) {
    // Looked up here too, so the tint also works when OnCreate has not yet filled the handle.
    if (!image) image = GetComponent<platform::Image>();
    interactable = value;
    if (image) image->color = value ? platform::Color::White() : platform::Color{0.5f, 0.5f, 0.5f, 1};
}

}  // namespace tethrix
