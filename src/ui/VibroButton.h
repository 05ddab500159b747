#pragma once
// Switches haptics on and off (stored under "Vibration") and shows the state.
// Either way exactly one light haptic is felt: before the switch when it was
// on, after it when it comes on.

#include "platform/ui/Image.h"
#include "ui/MyButton.h"

#include <string>

namespace tethrix {

class VibroButton : public MyButton {
public:
    platform::Handle<platform::Image> targetImage;  ///< authored: shows onImage or offImage
    std::string onImage;                            ///< sprite file shown while haptics are on
    std::string offImage;                           ///< sprite file shown while they are off

    void ChangeImage();

protected:
    void OnStart() override { ChangeImage(); }
    void ClickButton() override;
};

}  // namespace tethrix
