/*
 * Stores the hook point in InitMagnetic and uses it when Magnetic decides how the helicopter
 * reacts. InitMagnetic has to come first, or the pull would start from a default hook point.
 */
#include "helicopter/HelicopterPart.h"

#include "bodyparts/DisconnectedPart.h"
#include "helicopter/Helicopter.h"
#include "platform/scene/SceneObject.h"

namespace tethrix {

void HelicopterPart::OnCreate() { _helicopter = GetComponentInParent<Helicopter>(true); }

void HelicopterPart::InitMagnetic(const MagneticPointData& magneticPointData) {
    _magneticPointData = magneticPointData;
}

void HelicopterPart::Magnetic(const MagneticData& magneticData) {
    Helicopter* helicopter = _helicopter.Get();
    if (!helicopter) return;
    platform::RigidBody* part = magneticData.part();
    // The other end may have no rigid body, so part can be null; that case takes the ordinary pull
    // below. The limb case returns early, leaving the collider and the rotors as they are.
    if (auto* limb = part ? part->GetComponent<DisconnectedPart>() : nullptr) {
        limb->ChangeDisconnectData(kLimbMagneticForce, kLimbRopeDistance);
        limb->ForceDisconnected();
        helicopter->MoveForward();
        return;
    }
    // A moving body can only use a convex collider.
    if (platform::MeshCollider* collider = _meshCollider.Get()) collider->convex = true;
    helicopter->Magnetic(_magneticPointData, magneticData);
}

platform::Transform* HelicopterPart::meshParent() { return _meshParent ? &_meshParent->GetTransform() : nullptr; }

}  // namespace tethrix
