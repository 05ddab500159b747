#pragma once
// The final platform of a boss level: once the player sets off for it, no
// route point can take the player anywhere else.

#include "route/EnviromentLinkPoint.h"

namespace tethrix {

class FinishLinkPoint : public EnviromentLinkPoint {
public:
    void ForceLink() override;  ///< the base, then the player's DisableLinked
};

}  // namespace tethrix
