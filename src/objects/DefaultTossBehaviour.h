#pragma once
// Every ordinary throw: pulled by a rope pair, the object stops flying, is
// steered at 15 units per second into the other hooked thing, strikes it
// with a force of 2000 and breaks. It spins about the point the rope struck
// (the object's own centre when no hook of this flight is known).

#include "objects/TossBehaviour.h"

namespace tethrix {

class DefaultTossBehaviour : public TossBehaviour {
public:
    static constexpr float kPullSpeed = 15;        ///< units per second
    static constexpr float kStrikeDistance = 3;    ///< arrived when the body is nearer than this to the target
    static constexpr float kStrikeForce = 2000;

    platform::FrameTask MagneticLoopBehaviour(MagneticData magneticData) override;
    /// The reach check starts again for the flight.
    void StartFly() override;
};

}  // namespace tethrix
