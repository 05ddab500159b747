#pragma once
// A part too big to drag the enemy by (a head, a big enemy's hip): a pull tugs
// the enemy a unit along the rope and back through its tug handle and hurts
// it; only a pull that would kill makes it go limp and drags it.

#include "bodyparts/BodyPart.h"

namespace tethrix {

class BigMagneticBodyPart : public BodyPart {
public:
    /// Units the tug handle moves the part along the pull before bringing it back.
    static constexpr float kTugDistance = 1.0f;

    void Magnetic(const MagneticData& magneticData) override;

protected:
    void EndMagnetic() override;

    MagneticData _magneticData;  ///< the latest pull this part received
};

}  // namespace tethrix
