#pragma once
// An animation event of the ranged enemy's throw clip ("PlayerThrow"): the
// moment the held object leaves the hand.

#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace tethrix {

class EnemyRangeThrowCallback : public platform::Component {
public:
    platform::Event<> OnThrow;

    void PlayerThrow() { OnThrow.Raise(); }
};

}  // namespace tethrix
