#include "helicopter/Helicopter.h"

#include "core/Constants.h"
#include "fx/FxPresenter.h"
#include "fx/Rotator.h"
#include "helicopter/HelicopterCommon.h"
#include "objects/ITossedDamageble.h"
#include "platform/physics/Collision.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "rope/RopeView.h"

namespace tethrix {

void Helicopter::OnCreate() {
    InteractiveObject::OnCreate();
    _rigidbody = GetComponent<platform::RigidBody>();
    _rotators.clear();
    for (Rotator* rotator : GetComponentsInChildren<Rotator>()) _rotators.emplace_back(rotator);
    if (platform::SceneObject* body = helicopterBody.Get()) {
        platform::Transform& t = body->GetTransform();
        t.SetLocalPosition(t.LocalPosition() - platform::vec::Up * wiggleHeight);
        StartBobbing();
    }
    TryCheckStart();
}

void Helicopter::StartBobbing() {
    platform::Transform& body = helicopterBody->GetTransform();
    const float top = body.Position().y + 2 * wiggleHeight;
    _sequence = platform::tween::NewSequence(GetWorld())
                    .Append(platform::tween::MoveY(body, top, kBobSeconds).SetEase(platform::Ease::Linear))
                    .SetEase(platform::Ease::InOutSine)
                    .SetLoops(-1, platform::LoopType::Yoyo);
}

void Helicopter::PrepareToMagnetic() {
    _sequence.Kill(false);
    for (platform::Handle<Rotator>& rotator : _rotators)
        if (rotator) rotator->SetEnabled(false);
    canCheckCollision = true;
    if (_rigidbody) _rigidbody->isKinematic = false;
}

void Helicopter::MoveForward() {
    if (!moveForwardLoop.IsRunning()) moveForwardLoop = StartTask(MoveForwardLoop());
}

void Helicopter::Magnetic(const MagneticPointData& hook, const MagneticData& magneticData) {
    PrepareToMagnetic();
    magneticLoop = StartTask(MagneticLoop(hook, magneticData));
}

platform::FrameTask Helicopter::MoveForwardLoop() {
    // The flight goes on until the helicopter is far off; then it breaks apart
    // there, which also ends the pull of the limb it drags (its rope's marker
    // goes inactive), so the limb's owner is never carried away for good.
    // The way is summed here rather than read back from the body: a frame without
    // a physics step has not moved the body yet, and its share would be lost.
    if (!_rigidbody) co_return;
    platform::Vector3 position = _rigidbody->Position();
    float flown = 0;
    while (flown < kFlyAwaySeconds && _rigidbody) {
        position += GetTransform().Forward() * (platform::Time::Delta() * flySpeed);
        _rigidbody->MovePosition(position);
        flown += platform::Time::Delta();
        co_await platform::NextFrame{};
    }
    EndToss();
}

platform::FrameTask Helicopter::MagneticLoop(MagneticPointData hook, MagneticData magneticData) {
    float grace = kArrivalGrace;
    const platform::Vector3 start = GetTransform().Position();
    FxPresenter::Instance().SpawnDisconnectParticle(hook.Point(start));
    if (_rigidbody) _rigidbody->isKinematic = false;
    while (_rigidbody) {
        const platform::Transform* to = magneticData.to();
        if (!to) {
            // The other end is gone: nothing to fly into, so come down where we are.
            EndToss();
            co_return;
        }
        const platform::Vector3 position = _rigidbody->Position();
        const platform::Vector3 v = platform::Normalize(to->Position() - position);
        _rigidbody->SetVelocity(platform::vec::Zero);
        _rigidbody->AddForceAtPosition(v * kMagneticSpeed, hook.Point(position), platform::ForceMode::VelocityChange);
        if (grace <= 0) {
            // Arrival is measured from the helicopter: the target's bounds (or, for
            // static scenery, the rope's marker) within reach of the helicopter itself.
            platform::RigidBody* part = magneticData.part();
            const platform::Vector3 nearest = part ? ClosestPointOnBodyBounds(*part, position) : to->Position();
            if (platform::Distance(nearest, position) < kArrivalDistance) {
                if (RopeView* view = magneticData.ropeView().Get()) view->DisableRope();
                if (part)
                    if (auto* target = part->Object().GetComponentInParent<ITossedDamageble>())
                        target->TossDamage(TossDamageData(to->Position() - position, {}, kStrikeForce));
                EndToss();
                co_return;
            }
        }
        grace -= platform::Time::Delta();
        co_await platform::NextFrame{};
    }
}

void Helicopter::OnCollisionBegin(const platform::Collision& collision) {
    if (!canCheckCollision || !collision.object) return;
    if (auto* target = collision.object->GetComponentInParent<ITossedDamageble>()) {
        const platform::Vector3 from = _rigidbody ? _rigidbody->Position() : GetTransform().Position();
        target->TossDamage(TossDamageData(collision.transform->Position() - from, {}, kStrikeForce));
    }
    if (collision.object->Layer() != Constants::LayersIds::NAME_OBJECT_ID) EndToss();
}

void Helicopter::EndToss() {
    if (!Object().ActiveInHierarchy()) return;
    platform::Log::Debug("Helicopter: " + Object().Name() + " crashed");
    canCheckCollision = false;
    _tossShardLogic = BreakApart(Object(), tossShardLogicPrefab, blowParticle.Get());
}

}  // namespace tethrix
