#pragma once
// A part of a limb. A pull, a blow or an explosion on it first asks for the
// limb to come off, then the common body-part behaviour runs: the limb (now
// severed, or still on if it has pulls left) is dragged, struck or thrown.

#include "bodyparts/BodyPart.h"
#include "objects/IBlowUp.h"

namespace tethrix {

class DisconnectedPart : public BodyPart, public IBlowUp {
public:
    /// Explosion force per unit of BlowUpForce, and its upwards modifier.
    static constexpr float kBlowUpForceScale = 60.0f;
    static constexpr float kBlowUpUpwardsModifier = 10.0f;

    platform::Event<> OnDisconnect;  ///< each time this part is asked to come off

    void Magnetic(const MagneticData& magneticData) override;
    void TossDamage(TossDamageData tossDamageData) override;
    /// Asks for the limb to come off and throws this part; no damage of its own.
    void BlowUp(const BlowUpData& blowUpData) override;
    /// Makes the next detach request take the limb off whatever its count; nothing in the base.
    virtual void ForceDisconnected() {}
    /// Raises OnDisconnect; the kinds count the request and detach the limb.
    virtual void Disconnect();

protected:
    friend void RegisterBodyPartsTypes(platform::ComponentRegistry& registry);

    bool isDisconnected = false;  ///< when set, explosions leave this part alone
};

}  // namespace tethrix
