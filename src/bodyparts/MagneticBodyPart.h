#pragma once
// A part that drags the whole enemy: a pull makes it go limp, drags it by
// this part, then hurts it and lets it stand up.

#include "bodyparts/BodyPart.h"

namespace tethrix {

class MagneticBodyPart : public BodyPart {
public:
    void Magnetic(const MagneticData& magneticData) override;

protected:
    void EndMagnetic() override;
};

}  // namespace tethrix
