#pragma once
// The interface button of the game: turns a click of the interface button on
// its object into its own OnClick, greys itself out while not interactable,
// and ends every accepted press with a light haptic. Kinds override ClickButton,
// calling the base press first.

#include "platform/base/Event.h"
#include "platform/base/Handle.h"
#include "platform/scene/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace tethrix {

class MyButton : public platform::Component {
public:
    platform::Event<> OnClick;  ///< each accepted press

    bool vibro = true;                        ///< accepted presses end with a light-impact haptic
    platform::Handle<platform::Image> image;  ///< its own image, tinted by SetInteractable

    /// Greys the image out (or back to white). The control stays pressable; ClickButton ignores presses.
    void SetInteractable(bool value);
    /// Accepted presses give no haptic from now on.
    void DisableVibroClick() { vibro = false; }
    bool IsInteractable() const { return interactable; }

protected:
    // Looks up the image and the button of its own object and listens to the button.
    void OnCreate() override;
    /// An accepted press: OnClick, then a light haptic unless vibro is off.
    virtual void ClickButton();

    bool interactable = false;                  ///< presses are accepted; true from creation on
    platform::Handle<platform::Button> button;  ///< the pressable control on its own object
};

}  // namespace tethrix
