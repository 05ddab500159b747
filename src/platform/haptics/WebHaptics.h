#pragma once
// Haptics in the browser: the page's vibration call (navigator.vibrate), where
// the browser and device have one; elsewhere requests are dropped, as the
// desktop's are.

#include "platform/haptics/HapticsDevice.h"

namespace tethrix::platform {

class WebHaptics final : public HapticsDevice {
public:
    void Play(HapticKind kind) override;
    void Vibrate(int milliseconds) override;
};

}  // namespace tethrix::platform
