#pragma once
// The two-footed stomp's animation events: its start, and the moment its blow lands.
// The clips call the operations by name on the animator's object.

#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace tethrix {

class EnemyStompingCallback : public platform::Component {
public:
    platform::Event<> OnStartStomping;
    platform::Event<> OnStompingEnd;

    void StartStomping() { OnStartStomping.Raise(); }
    void Stomping() { OnStompingEnd.Raise(); }
};

}  // namespace tethrix
