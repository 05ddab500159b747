/*
 * Tracks one route point from hooking to leaving. A rope arrives through InitMagnetic, and TryLink
 * marks the point linked and sends the player off. PointLinkMover then calls TryActivate at the
 * start of the hop, EndLink at landing and UnLink on leaving, which pauses and resumes the
 * highlight check along the way.
 */
#include "route/LinkPoint.h"

#include "platform/math/Ray.h"
#include "platform/physics/Physics.h"
#include "player/Player.h"
#include "rope/RopeController.h"

namespace tethrix {

namespace {

// A marker child at the link point's origin, made when the slot is empty.
void CreateMissing(platform::SceneObject& owner, platform::Handle<platform::SceneObject>& slot, const char* name) {
    // A filled slot is kept, so running CreatePoints twice adds no duplicates.
    if (slot) return;
    platform::SceneObject* marker = owner.GetWorld().CreateObject(name, &owner.GetTransform());
    marker->GetTransform().SetLocalPosition(platform::Vector3{0, 0, 0});
    slot = marker;
}

}  // namespace

void LinkPoint::OnCreate() {
    InteractiveObject::OnCreate();
    if (player) player->OnGetOffLinkPoint.Add(this, &LinkPoint::Reparent);
}

void LinkPoint::OnEnable() {
    TryCheckStart();
    isPlayerLinked = false;
}

void LinkPoint::OnDisable() { OnDisabled.Raise(); }

bool LinkPoint::TryLink(float rotateDelay) {
    if (!RopeController::Instance().IsTrailRopeInHand()) return false;
    OnLink.Raise();
    // Set after OnLink, so on a first link its listeners still see IsPlayerLinked as false, but
    // before the player is told to move.
    isPlayerLinked = true;
    if (player) player->MoveToLinkPoint(platform::Handle<LinkPoint>(this), rotateDelay);
    return true;
}

void LinkPoint::InitMagnetic(const MagneticPointData& /*magneticPointData*/) { TryLink(0); }

void LinkPoint::Magnetic(const MagneticData& /*magneticData*/) {}

void LinkPoint::TryActivate() { StopCheckFade(); }

void LinkPoint::Deactivate() { TryCheckStart(); }

void LinkPoint::UnLink() {
    isPlayerLinked = false;
    TryCheckStart();
    OnUnLink.Raise();
}

void LinkPoint::EndLink() { OnEndLink.Raise(); }

void LinkPoint::Reparent(platform::Handle<LinkPoint> linkPoint) {
    // Each point subscribes to the same player event, so only the one being left may react.
    if (linkPoint == this && player) player->Reparent();
}

void LinkPoint::CreatePoints() {
    CreateMissing(Object(), LookAtTarget, "Look At Target");
    CreateMissing(Object(), MovePoint, "Move Point");
    if (isVertical)
        CreateMissing(Object(), ReturnPoint, "Return Point");
    else
        CreateMissing(Object(), RaycastPoint, "Raycast Point");
}

void LinkPoint::PlaceOnGround() {
    if (isVertical || !RaycastPoint || !MovePoint) return;
    platform::RaycastHit hit;
    const platform::Ray down(RaycastPoint->GetTransform().Position(), platform::Vector3{0, -1, 0});
    // The mask limits the ray to the ground layer; on a miss MovePoint stays where it was.
    if (platform::Physics::Raycast(down, hit, kGroundRayLength, platform::LayerBit(kGroundLayer)))
        MovePoint->GetTransform().SetPosition(hit.point);
}

}  // namespace tethrix
