#pragma once
// Starts the tutorial that sits on its own object, when the object is created.

#include "platform/base/Handle.h"
#include "platform/scene/Component.h"

namespace tethrix {

class Tutorial;

class TutorialHandler : public platform::Component {
protected:
    void OnCreate() override;

private:
    platform::Handle<Tutorial> _tutorial;
};

}  // namespace tethrix
