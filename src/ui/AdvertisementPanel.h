#pragma once
// The full-screen "Advertisement" cover the stand-in ad mediation needs: its
// canvas group is opaque and swallows every press while the mediation reports
// an advertisement on screen, and is invisible and transparent to presses
// otherwise. Put it on a canvas drawn above the game's own.

#include "platform/scene/Component.h"
#include "platform/ui/CanvasGroup.h"

namespace tethrix {

class AdvertisementPanel : public platform::Component {
protected:
    void OnCreate() override;

private:
    void Follow(bool showing);

    platform::Handle<platform::CanvasGroup> _canvasGroup;
};

}  // namespace tethrix
