/*
 * Turns limb losses into counts and events. Each loss updates the counts before raising its own
 * event, then the all-gone event, then the two-limb check, so listeners read current numbers.
 */
#include "bodyparts/AliveBodyPart.h"

namespace tethrix {

void AliveBodyPart::HitLeg(bool isLeftFoot) { OnFootHit.Raise(isLeftFoot); }

void AliveBodyPart::LegDisconnect() {
    if (legCount == 0) return;
    --legCount;
    ++disconnectPartCount;
    OnDisconnecedLeg.Raise();
    // Losing the second of two legs raises the leg event, this one and, if no arm is gone,
    // OnDisconnectedTwoPart.
    if (legCount == 0) OnAllLegDisconnected.Raise();
    CheckTwoPartDisconnected();
}

void AliveBodyPart::HandDisconnect(bool isLeft) {
    if (handCount == 0) return;
    --handCount;
    ++disconnectPartCount;
    // The counts change first: a listener of the side event sees the new handCount.
    if (isLeft && isLeftHandAlive) {
        isLeftHandAlive = false;
        OnLeftHandDisconnected.Raise();
    } else if (!isLeft && isRightHandAlive) {
        isRightHandAlive = false;
        OnRightHandDisconnected.Raise();
    }
    if (handCount == 0) OnAllHandDisconnected.Raise();
    CheckTwoPartDisconnected();
}

void AliveBodyPart::CheckTwoPartDisconnected() {
    // Equality, not at least: a third loss makes the count 3 and stays silent.
    if (disconnectPartCount == 2) OnDisconnectedTwoPart.Raise();
}

}  // namespace tethrix
