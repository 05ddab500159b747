#pragma once
// The jump stomp's animation events: its start, and the moment its blow lands.
// The clips call the operations by name on the animator's object.

#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace tethrix {

class EnemyStompingJumpCallback : public platform::Component {
public:
    platform::Event<> OnStartStomping;
    platform::Event<> OnStompingEnd;

    void StartStompingJump() { OnStartStomping.Raise(); }
    void StompingJump() { OnStompingEnd.Raise(); }
};

}  // namespace tethrix
