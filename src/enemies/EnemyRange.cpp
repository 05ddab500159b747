/*
 * Throws objects at the player in a cycle shared by two tasks and an animation event. AttackLoop
 * sets the throw trigger and waits; the clip's callback then calls Release, which lets the object
 * fly and starts Reload, which puts the next one in the hand. hasObjectInHand links the two sides,
 * and currentArmAimPoint says which hand is in use. StopAttack ends both tasks, so whatever
 * resumes the attack must go through StartAttackLoop.
 */
#include "enemies/EnemyRange.h"

#include "flow/GameLoop.h"
#include "objects/TossObject.h"
#include "objects/TossObjectPresenter.h"
#include "platform/scene/Time.h"
#include "player/Player.h"
#include "route/LinkPoint.h"

namespace tethrix {

void EnemyRange::OnCreate() {
    Actor::OnCreate();
    currentArmAimPoint = rightHandAim;
    CallbacksInitialize();
    Player::Instance().OnDead.Add(this, [this] { StopAttack(); });
}

void EnemyRange::CallbacksInitialize() {
    if (animator) {
        _throwCallback = animator->Object().AddComponent<EnemyRangeThrowCallback>();
        _throwCallback->OnThrow.Add(this, &EnemyRange::Release);
    }
    _aliveBodyPart.OnRightHandDisconnected.Add(this, &EnemyRange::ChangeToLeftHand);
    _aliveBodyPart.OnAllHandDisconnected.Add(this, [this] { StopAttack(); });
}

void EnemyRange::OnStart() {
    TakeObject();
    if (isBoss) {
        GameLoop::Instance().BossFight(this);
        if (animator) animator->SetFloat(ThrowSpeedMultilierHash, kBossThrowSpeed);
    }
}

void EnemyRange::TakeObject() {
    platform::SceneObject* hand = currentArmAimPoint.Get();
    if (!hand) return;
    TossObject* object = TossObjectPresenter::Instance().GetTossObject();
    if (!object) return;
    currentTossObject = object;
    object->GetTransform().SetParent(&hand->GetTransform(), true);
    object->GetTransform().SetLocalPosition({0, 0, 0});
    hasObjectInHand = true;
}

void EnemyRange::Release() {
    // An interrupted reload leaves the hand empty: the object thrown last is in flight or back in the pool.
    TossObject* object = currentTossObject.Get();
    if (!hasObjectInHand || !object) return;
    // The flag decides, not the handle: currentTossObject still refers to the thrown object, so a
    // second throw event before the reload ends returns at the check above.
    hasObjectInHand = false;
    object->GetTransform().SetParent(nullptr, true);
    const platform::Vector3 start = object->GetTransform().Position();
    // A boss without a link point aims at the player like the others, though Fly is still told
    // that it is a boss.
    const bool bossThrow = isBoss && gloabalTossLinkPoint;
    const platform::Vector3 target = bossThrow ? gloabalTossLinkPoint->GetTransform().Position()
                                               : Player::Instance().TossAimPoint().Position();
    object->Fly(start, target, isBoss);
    if (bossThrow) object->SetGlobalLinkPoint(gloabalTossLinkPoint);
    reloadLoop = StartTask(Reload());
}

platform::FrameTask EnemyRange::Reload() {
    co_await platform::WaitSeconds{kReloadSeconds};
    TakeObject();
}

void EnemyRange::ChangeToLeftHand() {
    // Must come first: a pending Reload would take another object after the one taken below, and
    // StartAttackLoop does nothing while the old loop runs.
    StopAttack();
    if (animator) {
        animator->SetTrigger(ContinueMove);
        animator->SetBool(IsLeftHandHash, true);
    }
    currentArmAimPoint = leftHandAim;
    TakeObject();
    StartAttackLoop();
}

void EnemyRange::StartAttackLoop() {
    // Aggro, Attack, StandUp and the change of hands all come here, so this check keeps them from
    // running two loops side by side.
    if (attackLoop.IsRunning() || IsActorDead()) return;
    attackLoop = StartTask(AttackLoop());
}

platform::FrameTask EnemyRange::AttackLoop() {
    while (true) {
        // Refills a hand left empty by an interrupted reload. While a reload is still running it
        // is left to finish, or two objects would be taken.
        if (!hasObjectInHand && !reloadLoop.IsRunning()) TakeObject();
        if (!isBoss && rotationByPlayerBeforeThrow) co_await RotateToPlayer(kTurnSeconds);
        if (animator) animator->SetTrigger(ThrowHash);
        co_await platform::WaitSeconds{throwDelay + platform::Random::Range(kMinExtraDelay, kMaxExtraDelay)};
    }
}

platform::FrameTask EnemyRange::RotateToPlayer(float duration) {
    if (!animator) co_return;
    const platform::Vector3 playerPosition = Player::Instance().GetTransform().Position();
    const platform::Vector3 own = GetTransform().Position();
    // This is the animator's height above the enemy's root; the player's own height plays no part
    // in the turn.
    const float height = animator->GetTransform().Position().y - own.y;
    const platform::Quaternion target = platform::LookRotation({playerPosition.x - own.x, height, playerPosition.z - own.z});
    // Unlike the stompers, the whole enemy turns at once; the animated body then follows.
    GetTransform().SetRotation(target);
    co_await TurnBody(target, duration);
}

void EnemyRange::Aggro() {
    Actor::Aggro();
    StartAttackLoop();
}

void EnemyRange::Attack() { StartAttackLoop(); }

bool EnemyRange::CheckOverlapDeadRadius(const platform::Vector3& position) const {
    const platform::Transform& origin = animator ? animator->GetTransform() : GetTransform();
    // The centre lies half the enemy's local Y scale above the origin: with a scale of 2 it is 1
    // unit up. A position exactly deadRadius away counts as inside.
    const platform::Vector3 centre = origin.Position() + platform::vec::Up * (GetTransform().LocalScale().y * 0.5f);
    return platform::Distance(position, centre) <= deadRadius;
}

void EnemyRange::LoseControl() {
    Actor::LoseControl();
    StopAttack();
}

void EnemyRange::StandUp() {
    // Returns before the base call, so a dead enemy neither gets up nor throws again.
    if (IsActorDead()) return;
    Actor::StandUp();
    StartAttackLoop();
}

void EnemyRange::StopLoop(platform::TaskHandle& loop) {
    if (loop) StopTask(loop);
}

void EnemyRange::StopAttack() {
    Actor::StopAttack();
    StopLoop(attackLoop);
    StopLoop(reloadLoop);
}

void EnemyRange::Dead() {
    Actor::Dead();
    StopAttack();
}

}  // namespace tethrix
