#pragma once
// The hand strike's animation events: its start, and the moment the hand hits the ground.
// The clips call the operations by name on the animator's object.

#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace tethrix {

class EnemyHandHitCallback : public platform::Component {
public:
    platform::Event<> OnStartHandHit;
    platform::Event<> OnHandHitEnd;

    void StartHandHit() { OnStartHandHit.Raise(); }
    void HandHit() { OnHandHitEnd.Raise(); }
};

}  // namespace tethrix
