#pragma once
// Anything an explosion acts on: the hips take its damage, limbs come off.

#include "objects/BlowUpData.h"

namespace tethrix {

class IBlowUp {
public:
    virtual ~IBlowUp() = default;
    virtual void BlowUp(const BlowUpData& blowUpData) = 0;
};

}  // namespace tethrix
