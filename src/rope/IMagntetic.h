#pragma once
// What a rope can pull. A component that implements it is found by the rope
// on the hit body's object or its parents (then on the hit collider's).
//
// The rope side guarantees:
// - InitMagnetic at most once per rope, when it lands unbroken, before anything
//   of that landing could pull;
// - Magnetic once per connected pair on each hooked thing of the pair, with the
//   other rope's data (the head rope's thing first), only when both ropes landed
//   and both hit objects are active.
// The implementer pulls itself toward magneticData.to() (it moves; follow it),
// and when it arrives or refuses, hides magneticData.ropeView() (DisableRope is
// harmless on a hidden view) and applies its own effect.

#include "rope/MagneticData.h"
#include "rope/MagneticPointData.h"

namespace tethrix {

class IMagntetic {
public:
    virtual ~IMagntetic() = default;
    /// A rope has stuck into this thing; keep the data, react if hooking does something.
    virtual void InitMagnetic(const MagneticPointData& magneticPointData) = 0;
    /// Pull this thing toward the attachment the other rope of the pair describes.
    virtual void Magnetic(const MagneticData& magneticData) = 0;
};

}  // namespace tethrix
