#pragma once
// The blow of a thrown object, an explosive or a helicopter on what it struck.

#include "platform/base/Handle.h"
#include "platform/math/Math.h"

namespace tethrix {

class TossObject;

struct TossDamageData {
    platform::Vector3 direction;            ///< not necessarily normalised
    float force = 0;
    platform::Handle<TossObject> tossObject;  ///< the thrown object that struck; empty for the others
};

}  // namespace tethrix
