#pragma once
// A big enemy's hip: tugged like any big part, and hurt by explosions.

#include "bodyparts/BigMagneticBodyPart.h"
#include "objects/IBlowUp.h"

namespace tethrix {

class BigHipBodyPart : public BigMagneticBodyPart, public IBlowUp {
public:
    /// Deals the explosion's damage; no force, no loss of control.
    void BlowUp(const BlowUpData& blowUpData) override;
};

}  // namespace tethrix
