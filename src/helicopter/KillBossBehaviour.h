#pragma once
// The scripted end of a boss level, started when the player lands on the
// finish route point. The base does nothing.

#include "platform/base/Handle.h"
#include "platform/scene/Component.h"

namespace tethrix {

class Actor;

class KillBossBehaviour : public platform::Component {
public:
    virtual void Kill() {}

    platform::Handle<Actor> _actor;  ///< authored: the boss
};

}  // namespace tethrix
