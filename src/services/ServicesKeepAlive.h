#pragma once
// Keeps the services object (ads, mediation bridge, analytics, level timer)
// alive across scene loads. The first one registers; a later copy of the object
// (a reloaded scene that holds it) is switched off and destroyed as soon as it
// is created, before its other components wake.
// Put it first on the services object, which must be a root object.

#include "platform/base/Handle.h"
#include "platform/scene/Component.h"

namespace tethrix {

class ServicesKeepAlive : public platform::Component {
protected:
    void OnCreate() override;

private:
    static inline platform::Handle<ServicesKeepAlive> first;
};

}  // namespace tethrix
