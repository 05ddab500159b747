/*
 * Flies the helicopter through two chained frame tasks. Activate starts Approach, which moves it
 * to the target, raises OnWaitForAttack and then awaits Attack, which holds until continueMove is
 * set and then dives. A collision after that order, or the end of the dive's time, leads to Crash,
 * which strikes the target, breaks the helicopter apart and raises OnBlowUp.
 */
#include "helicopter/BossHelicopter.h"

#include "helicopter/HelicopterCommon.h"
#include "objects/ITossedDamageble.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"
#include "platform/tween/TweenSystem.h"

namespace tethrix {

void BossHelicopter::OnCreate() {
    _rigidbody = GetComponent<platform::RigidBody>();
    if (_rigidbody) _rigidbody->isKinematic = true;
}

void BossHelicopter::Activate(platform::Handle<platform::RigidBody> target) {
    _targetMove = target;
    StartTask(Approach());
}

platform::FrameTask BossHelicopter::Approach() {
    if (!_rigidbody) co_return;
    _rigidbody->isKinematic = false;
    _rigidbody->useGravity = false;
    // Summed here, not read back from the body: see the helicopter's straight flight.
    platform::Vector3 position = _rigidbody->Position();
    while (_rigidbody) {
        // Looked up anew each frame, because the target can disappear while the task is suspended.
        const platform::RigidBody* target = _targetMove.Get();
        // Arrival is measured from the helicopter to the target's bounds; a target
        // that is gone counts as reached, so the squadron is never left waiting.
        if (!target || platform::Distance(ClosestPointOnBodyBounds(*target, position), position) < kArrivalDistance) {
            // The order to dive is kept in a flag, so a listener that calls ContinueAttack during
            // this event is not missed: Attack then skips its wait.
            OnWaitForAttack.Raise();
            co_await Attack();
            co_return;
        }
        const platform::Vector3 v = platform::Normalize(target->Position() - position);
        const float dt = platform::Time::Delta();
        position += v * (dt * kApproachSpeed);
        _rigidbody->MovePosition(position);
        // The same product serves as step length and as turn fraction: a frame of 0.02 s moves 0.2
        // units and turns a fifth of the remaining way.
        _rigidbody->MoveRotation(platform::Lerp(_rigidbody->Rotation(), platform::LookRotation(v), dt * kApproachSpeed));
        co_await platform::NextFrame{};
    }
}

platform::FrameTask BossHelicopter::Attack() {
    while (!continueMove) co_await platform::NextFrame{};
    if (!_rigidbody) co_return;
    _rigidbody->isKinematic = false;
    _rigidbody->useGravity = false;
    diving = true;
    platform::RigidBody* body = _rigidbody.Get();
    const platform::Handle<platform::RigidBody> target = _targetMove;
    platform::TweenSystem::Of(GetWorld()).ToWhenStarted<platform::Quaternion>(
        Object().GetAnchor(), [body] { return body->Rotation(); },
        [body](const platform::Quaternion& q) { body->MoveRotation(q); },
        [body, target](const platform::Quaternion& from) {
            return target ? platform::LookRotation(target->Position() - body->Position()) : from;
        },
        kDiveTurnSeconds);
    // Waits one frame, not the whole turn, so the helicopter is still turning when the impulse
    // comes. The body is checked again because it may have gone meanwhile.
    co_await platform::NextFrame{};
    if (!_rigidbody) co_return;
    // With the target gone, the dive goes straight ahead. The aim is normalised below, so the
    // impulse has the same size at any distance.
    const platform::Vector3 aim = _targetMove ? _targetMove->Position() - _rigidbody->Position() : GetTransform().Forward();
    _rigidbody->AddForce(platform::Normalize(aim) * kDiveImpulse, platform::ForceMode::Impulse);
    // Gravity is off, so a dive that misses would coast on for ever: crash it in the end.
    co_await platform::WaitSeconds{kDiveSeconds};
    // Does nothing if a collision has already crashed the helicopter, since Crash returns on an
    // inactive object.
    Crash();
}

// Contacts during the approach and the hover are ignored; they count only once the dive is
// ordered.
void BossHelicopter::OnCollisionBegin(const platform::Collision&) {
    if (continueMove) Crash();
}

void BossHelicopter::Crash() {
    // EndToss deactivates the object, so this test keeps a second contact or the dive's timeout
    // from striking and raising OnBlowUp again.
    if (!Object().ActiveInHierarchy()) return;
    if (const platform::RigidBody* target = _targetMove.Get()) {
        if (auto* damageble = target->Object().GetComponent<ITossedDamageble>()) {
            const platform::Vector3 backward = -target->GetTransform().Forward();
            damageble->TossDamage(TossDamageData(platform::Normalize(backward), {}, kStrikeForce));
        }
    }
    platform::Log::Debug("Helicopter: " + Object().Name() + " crashed");
    EndToss();
    OnBlowUp.Raise();
}

void BossHelicopter::EndToss() { _tossShardLogic = BreakApart(Object(), tossShardLogicPrefab, blowParticle.Get()); }

}  // namespace tethrix
