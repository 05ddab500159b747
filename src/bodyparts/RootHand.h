#pragma once
// The upper arm: the root of an arm.

#include "bodyparts/RootLimbPart.h"

namespace tethrix {

class RootHand : public RootLimbPart {
public:
    /// The next request takes the arm off (a helicopter pulling it).
    void ForceDisconnected() override { amountMagneticBeforeDicsonnect = 1; }

protected:
    void OnCreate() override;  // reads the pull count from the actor's damage table
    void LimbHit() override;
    void LimbLost() override;
    float DisconnectDamage() const override;
};

}  // namespace tethrix
