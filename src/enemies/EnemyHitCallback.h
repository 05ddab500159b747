#pragma once
// An animation event for a blow on the player ("PlayerHit"); the clips may call it by name.

#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace tethrix {

class EnemyHitCallback : public platform::Component {
public:
    platform::Event<> OnHit;

    void PlayerHit() { OnHit.Raise(); }
};

}  // namespace tethrix
