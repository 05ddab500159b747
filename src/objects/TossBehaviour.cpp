/*
 * Keeps the thrown object and the hook point of its current flight for derived behaviours;
 * StartFly empties the point, so HookPoint uses the caller's fallback until a rope hooks again.
 */
#include "objects/TossBehaviour.h"

#include "objects/TossObject.h"

namespace tethrix {

void TossBehaviour::Init(TossObject& tossObject) { _tossObject = &tossObject; }

void TossBehaviour::SetMagneticPointData(const MagneticPointData& magneticPointData) {
    _magneticPointData = magneticPointData;
}

// Finishes at once, without waiting a frame.
platform::FrameTask TossBehaviour::MagneticLoopBehaviour(MagneticData) { co_return; }

void TossBehaviour::StartFly() { _magneticPointData.reset(); }

platform::Vector3 TossBehaviour::HookPoint(const platform::Vector3& whenMissing) const {
    return _magneticPointData ? _magneticPointData->Point(whenMissing) : whenMissing;
}

}  // namespace tethrix
