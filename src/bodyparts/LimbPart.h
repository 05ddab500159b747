#pragma once
// A lower muscle of a limb (forearm, hand, shin, foot): hands every request to
// come off on to the limb's root, and is never pulled toward its own limb.

#include "bodyparts/DisconnectedPart.h"
#include "bodyparts/RootLimbPart.h"

namespace tethrix {

class LimbPart : public DisconnectedPart {
public:
    /// Raises this part's own OnDisconnect, then asks the root to count the request.
    void Disconnect() override;
    /// Refuses a pull toward the body of any muscle of its own limb.
    bool CheckMagneticDependency(const MagneticData& magneticData) override;

protected:
    /// The root of this part's limb; null when not authored.
    virtual RootLimbPart* Root() const = 0;
};

}  // namespace tethrix
