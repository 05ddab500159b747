/*
 * Pulls an explosive towards the other hooked thing and sets it off on contact or arrival.
 * InitMagnetic must store the hook point before Magnetic starts the pull task, which steers by it
 * every frame. Contacts and the task both end in BlowUp, but only the task releases the rope and
 * deactivates the object.
 */
#include "objects/StaticBlowObject.h"

#include "fx/FxPresenter.h"
#include "objects/IBlowUp.h"
#include "objects/ITossedDamageble.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTypes.h"
#include "rope/RopeView.h"
#include "services/MyVibration.h"

namespace tethrix {

void StaticBlowObject::OnCreate() {
    // The base goes first because it finds the collider the reach check needs. If a check is
    // already held, the TryCheckStart below does nothing.
    InteractiveObject::OnCreate();
    _rigidbody = GetComponent<platform::RigidBody>();
    if (_rigidbody) _rigidbody->isKinematic = true;
    TryCheckStart();
}

void StaticBlowObject::InitMagnetic(const MagneticPointData& magneticPointData) {
    _magneticPointData = magneticPointData;
}

void StaticBlowObject::Magnetic(const MagneticData& magneticData) {
    // Gone off already: a pair with both ropes in this tank ends its pull at once and
    // deactivates it before the second rope's pull is asked for.
    if (!Object().ActiveInHierarchy()) {
        // The pull task normally releases the rope, and none starts on this path.
        if (RopeView* view = magneticData.ropeView().Get()) view->DisableRope();
        return;
    }
    if (_rigidbody) _rigidbody->isKinematic = false;
    // Until this is set, contacts are ignored, so bumping into a standing explosive does not set
    // it off.
    canCheckCollision = true;
    StartTask(MagneticLoop(magneticData));
}

platform::Vector3 StaticBlowObject::HookPoint() const {
    return _magneticPointData.Point(GetTransform().Position());
}

platform::FrameTask StaticBlowObject::MagneticLoop(MagneticData magneticData) {
    FxPresenter::Instance().SpawnDisconnectParticle(HookPoint());
    if (_rigidbody) _rigidbody->isKinematic = false;
    while (true) {
        platform::RigidBody* body = _rigidbody.Get();
        const platform::Transform* to = magneticData.to();
        const platform::Vector3 position = body ? body->Position() : GetTransform().Position();
        // A target that is gone counts as reached: the explosive must not drift on for ever.
        if (to && body) {
            // With the old velocity cleared, the push is the whole speed and shrinks on approach:
            // 20 units per second at 10 units away, 6 at 3.
            body->SetVelocity(platform::vec::Zero);
            body->AddForceAtPosition((to->Position() - position) * kPullRate, HookPoint(),
                                     platform::ForceMode::VelocityChange);
        }
        if (!to || platform::Distance(position, to->Position()) < kArriveDistance) {
            if (RopeView* view = magneticData.ropeView().Get()) view->DisableRope();
            BlowUp();
            // Comes last, after BlowUp has detached the effect; still a child, the effect would be
            // switched off too.
            Object().SetActive(false);
            co_return;
        }
        co_await platform::NextFrame{};
    }
}

void StaticBlowObject::BlowUp() {
    MyVibration::Haptic(HapticKind::Selection);
    if (platform::ParticleSystem* effect = blowUpParticle.Get()) {
        effect->GetTransform().SetParent(nullptr, true);
        effect->Play();
    }
    const platform::Vector3 centre = GetTransform().Position();
    const BlowUpData data(centre, blowUpForce, blowUpRadius, blowDamage);
    // Receivers are called per collider, so an object with two of them in range is passed the
    // default 50 damage twice.
    for (platform::Collider* collider :
         platform::Physics::OverlapSphere(centre, blowUpRadius, platform::LayerBit(kBlowUpLayer)))
        if (auto* receiver = collider->Object().GetComponent<IBlowUp>()) receiver->BlowUp(data);
}

void StaticBlowObject::OnCollisionBegin(const platform::Collision& collision) {
    if (!canCheckCollision || !collision.object) return;
    // Searches upwards from the touched object, whereas BlowUp looks only at the collider's own
    // object.
    auto* damageble = collision.object->GetComponentInParent<ITossedDamageble>();
    if (!damageble) return;
    const platform::Vector3 from = _rigidbody ? _rigidbody->Position() : GetTransform().Position();
    damageble->TossDamage(TossDamageData(collision.object->GetTransform().Position() - from, {}, kStrikeForce));
    BlowUp();
}

}  // namespace tethrix
