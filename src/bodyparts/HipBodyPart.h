#pragma once
// An enemy's hip: dragged like any magnetic part, and hurt by explosions.

#include "objects/IBlowUp.h"
#include "bodyparts/MagneticBodyPart.h"

namespace tethrix {

class HipBodyPart : public MagneticBodyPart, public IBlowUp {
public:
    /// Deals the explosion's damage; no force, no loss of control.
    void BlowUp(const BlowUpData& blowUpData) override;
};

}  // namespace tethrix
