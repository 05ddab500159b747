#pragma once
// The top muscle of a limb (upper arm, thigh). It counts the pulls and blows
// the limb takes; when the count runs out it severs the limb from the puppet,
// deals the detach damage of the enemy's table and reports the loss. Until
// then each request deals the "connect" damage.

#include "bodyparts/DisconnectedPart.h"

#include <cstdint>

namespace tethrix {

class RootLimbPart : public DisconnectedPart {
public:
    void Disconnect() override { DisconnectMuscle(); }
    /// Counts one pull or blow and takes the limb off when the count runs out; nothing once off.
    void DisconnectMuscle();

    bool IsLimbDisconnected() const { return _isDisconnected; }

protected:
    friend void RegisterBodyPartsTypes(platform::ComponentRegistry& registry);

    /// The limb took a request and stays on.
    virtual void LimbHit() = 0;
    /// The limb came off: tell the actor's limb record.
    virtual void LimbLost() = 0;
    virtual float DisconnectDamage() const = 0;

    std::int32_t amountMagneticBeforeDicsonnect = 1;  ///< requests left before the limb comes off
    bool isLeft = false;                              ///< authored: the left arm or leg
    bool _isDisconnected = false;
};

}  // namespace tethrix
