/*
 * Turns a rope pull into a homing flight. The pull task frees the body, aims it afresh each frame
 * until it is near the target, then drops the rope, deals the blow and ends the throw. The hook
 * point kept by the base class decides where the push acts, while direction and distance are
 * measured from the body's position.
 */
#include "objects/DefaultTossBehaviour.h"

#include "fx/FxPresenter.h"
#include "objects/ITossedDamageble.h"
#include "objects/TossObject.h"
#include "rope/RopeView.h"

namespace tethrix {

void DefaultTossBehaviour::StartFly() {
    TossBehaviour::StartFly();
    if (_tossObject) _tossObject->TryCheckStart();
}

platform::FrameTask DefaultTossBehaviour::MagneticLoopBehaviour(MagneticData magneticData) {
    TossObject* tossObject = _tossObject.Get();
    platform::RigidBody* body = tossObject ? tossObject->Body() : nullptr;
    if (!body) co_return;
    // A pull through a TossObjectCollider comes with no hook of this flight: the object pulls by its centre.
    auto hookPoint = [&] { return HookPoint(body->Position()); };

    tossObject->TryStopPathMove();
    tossObject->SetEnableCheckCollision();
    FxPresenter::Instance().SpawnDisconnectParticle(hookPoint());
    body->constraints = platform::RigidbodyConstraints::None;
    body->isKinematic = false;
    while (true) {
        const platform::Transform* to = magneticData.to();
        if (!to) co_return;  // the other end went away; the object flies on loose
        const platform::Vector3 toward = platform::Normalize(to->Position() - body->Position());
        // Clearing the old velocity makes the push below the whole linear speed; otherwise each
        // frame would add another 15.
        body->SetVelocity({0, 0, 0});
        body->AddForceAtPosition(toward * kPullSpeed, hookPoint(), platform::ForceMode::VelocityChange);
        if (platform::Distance(body->Position(), to->Position()) < kStrikeDistance) break;
        co_await platform::NextFrame{};
    }
    if (RopeView* view = magneticData.ropeView().Get()) view->DisableRope();
    // Looked up again because the target may be missing by now; the throw then ends without a
    // blow.
    const platform::Transform* to = magneticData.to();
    if (platform::RigidBody* part = magneticData.part(); part && to)
        if (auto* damageble = part->Object().GetComponent<ITossedDamageble>())
            damageble->TossDamage(TossDamageData(to->Position() - body->Position(), tossObject, kStrikeForce));
    tossObject->EndToss();
}

}  // namespace tethrix
