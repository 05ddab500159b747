/*
 * Lets a hooked object carry the player. The hook leads to LinkMove, which freezes the body, turns
 * the object and parents the player under it once the turn completes. After that the route point's
 * events choose the direction of flight, and the object's return to its pool takes the player off
 * again.
 */
#include "objects/LinkTossBehaviour.h"

#include "objects/TossObject.h"
#include "platform/tween/TransformTweens.h"
#include "player/Player.h"
#include "route/LinkPoint.h"
#include "route/EnviromentLinkPoint.h"
#include "route/LinkPointController.h"

namespace tethrix {

void LinkTossBehaviour::Init(TossObject& tossObject) {
    TossBehaviour::Init(tossObject);
    _linkPoint = GetComponent<LinkPoint>();
    if (_linkPoint) _linkPoint->SetEnabled(true);
}

void LinkTossBehaviour::Deactivate() {
    TossBehaviour::Deactivate();
    if (_linkPoint) _linkPoint->SetEnabled(false);
}

void LinkTossBehaviour::SetMagneticPointData(const MagneticPointData& magneticPointData) {
    TossBehaviour::SetMagneticPointData(magneticPointData);
    LinkMove();
}

void LinkTossBehaviour::ForwardMove() {
    if (_tossObject) _tossObject->MoveForward();
}

void LinkTossBehaviour::BackwardsMove() {
    if (_tossObject) _tossObject->MoveBackwards();
}

void LinkTossBehaviour::TryPlayerReparent() {
    // The turn may still be running: the player must not be parented under an object back in its pool.
    turnTween.Kill();
    if (!_linkPoint || !_linkPoint->IsPlayerLinked()) return;
    Player& player = Player::Instance();
    // The player leaves the object before the nearest point is searched for, so even when none is
    // found and no hop follows, nobody stays parented under a pooled object.
    player.Reparent();
    platform::Handle<EnviromentLinkPoint> nearest =
        LinkPointController::Instance().GetNearestEnviromentLinkPoint(player.GetTransform().Position());
    if (nearest) player.MoveToLinkPoint(platform::Handle<LinkPoint>(nearest), 0);
}

void LinkTossBehaviour::LinkMove() {
    TossObject* tossObject = _tossObject.Get();
    // TryLink is asked last and acts as the gate: when it returns false, the body, the turn and
    // the subscriptions stay untouched.
    if (!_linkPoint || !tossObject || !_linkPoint->TryLink(kRotateDelay)) return;
    // Kinematic, so that forces and gravity do not disturb the turn.
    if (platform::RigidBody* body = tossObject->Body()) body->isKinematic = true;
    Player& player = Player::Instance();
    const platform::Quaternion heading = platform::LookRotation(player.GetTransform().Forward());
    // The callback runs half a second later, when the object may be gone or out of play, so it
    // keeps a handle and tests both before parenting.
    platform::Handle<TossObject> object(tossObject);
    turnTween = platform::tween::Rotate(_linkPoint->GetTransform(), heading, kTurnDuration).OnComplete([object] {
        if (object && object->IsInPlay()) Player::Instance().SetParent(object->GetTransform());
    });
    _linkPoint->OnEndLink.Add(this, &LinkTossBehaviour::BackwardsMove);
    _linkPoint->OnUnLink.Add(this, &LinkTossBehaviour::ForwardMove);
    tossObject->OnReturnedToPool.Add(this, &LinkTossBehaviour::TryPlayerReparent);
}

}  // namespace tethrix
