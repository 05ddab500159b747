/*
 * Scales the turn by frame time, keeping the speed independent of frame rate.
 */
#include "fx/Rotator.h"

#include "platform/scene/Time.h"

namespace tethrix {

void Rotator::OnFrame() { GetTransform().Rotate(angle * platform::Time::Delta()); }

}  // namespace tethrix
