#pragma once
// The thigh: the root of a leg.

#include "bodyparts/RootLimbPart.h"

namespace tethrix {

class RootFoot : public RootLimbPart {
protected:
    void OnCreate() override;  // reads the pull count from the actor's damage table
    /// Deals the connect damage and tells the actor which leg was pulled.
    void LimbHit() override;
    void LimbLost() override;
    float DisconnectDamage() const override;
};

}  // namespace tethrix
