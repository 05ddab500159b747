#pragma once
// Anything that can take the blow of a thrown or pulled object.

#include "objects/TossDamageData.h"

namespace tethrix {

class ITossedDamageble {
public:
    virtual ~ITossedDamageble() = default;
    virtual void TossDamage(TossDamageData tossDamageData) = 0;
};

}  // namespace tethrix
