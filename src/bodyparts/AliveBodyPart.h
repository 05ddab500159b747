#pragma once
// An enemy's limb record: how many arms and legs it still has, and the events
// the enemy kinds react to when one is hit or comes off. One per Actor.

#include "platform/base/Event.h"

#include <cstdint>

namespace tethrix::platform {
class ComponentRegistry;
}

namespace tethrix {

class AliveBodyPart {
public:
    platform::Event<> OnAllLegDisconnected;
    platform::Event<> OnAllHandDisconnected;
    platform::Event<bool> OnFootHit;  ///< a leg was pulled and stayed on; true: the left one
    platform::Event<> OnLeftHandDisconnected;
    platform::Event<> OnRightHandDisconnected;
    platform::Event<> OnDisconnecedLeg;
    platform::Event<> OnDisconnectedTwoPart;  ///< once, when the second limb of any kind comes off

    std::int32_t handCount = 2;  ///< arms still on
    std::int32_t legCount = 2;   ///< legs still on

    bool IsLeftHandAlive() const { return isLeftHandAlive; }
    bool IsRightHandAlive() const { return isRightHandAlive; }
    std::int32_t LegCount() const { return legCount; }
    std::int32_t DisconnectPartCount() const { return disconnectPartCount; }

    void HitLeg(bool isLeftFoot);
    /// Counts a lost leg; nothing once no leg is counted.
    void LegDisconnect();
    /// Counts a lost arm; nothing once no arm is counted. A side already gone raises no side event.
    void HandDisconnect(bool isLeft);
    void CheckTwoPartDisconnected();

private:
    friend void RegisterBodyPartsTypes(platform::ComponentRegistry& registry);

    std::int32_t disconnectPartCount = 0;
    bool isLeftHandAlive = true;
    bool isRightHandAlive = true;
};

}  // namespace tethrix
