#pragma once
// For the start-up scene: loads the first level scene (build index 1) before
// its first frame.

#include "platform/scene/Component.h"

namespace tethrix {

class Loader : public platform::Component {
protected:
    void OnStart() override;
};

}  // namespace tethrix
