/*
 * Runs the attack as one repeating task of turn, strike trigger and wait, while events of the
 * strike clip decide when a blow is announced and when it lands. Changing hands and dying both go
 * through StopAttack, which cancels the task, so a strike cycle is replaced or ended but not
 * doubled.
 */
#include "enemies/HandStompingEnemy.h"

#include "platform/log/Log.h"
#include "platform/scene/Time.h"

namespace tethrix {

namespace {
constexpr float kMinWait = 5;
constexpr float kMaxWait = 6;
constexpr float kTurnSeconds = 1;
}  // namespace

void HandStompingEnemy::OnCreate() {
    Actor::OnCreate();
    CallbacksInitialize();
}

void HandStompingEnemy::CallbacksInitialize() {
    if (animator) {
        _enemyHandHitCallback = animator->Object().AddComponent<EnemyHandHitCallback>();
        // The announcement carries the time to the blow, so listeners can show a warning that ends
        // as the blow falls.
        _enemyHandHitCallback->OnStartHandHit.Add(this, [this] { OnStartStomping.Raise(kHandHitAnnounce); });
        _enemyHandHitCallback->OnHandHitEnd.Add(this, [this] { TryAttack(); });
    }
    _aliveBodyPart.OnRightHandDisconnected.Add(this, [this] { ChangeHand(); });
}

void HandStompingEnemy::Aggro() {
    StompingEnemy::Aggro();
    Attack();
}

void HandStompingEnemy::Attack() {
    // One strike loop at a time (a tug that ended before the wave woke it has started one already).
    if (stompingHandLoop) StopTask(stompingHandLoop);
    stompingHandLoop = StartTask(StompingHand());
}

platform::FrameTask HandStompingEnemy::StompingHand() {
    while (true) {
        co_await RotateToPlayer(kTurnSeconds);
        if (!_isDead && animator) animator->SetTrigger(HandHitHash);
        // The wait starts at the trigger, and the next trigger also needs the 1 s turn, so strikes
        // come 6 to 7 s apart.
        co_await platform::WaitSeconds{platform::Random::Range(kMinWait, kMaxWait)};
    }
}

// The old loop has to end before the bool picks the other hand; the new loop turns to the player
// before its first strike.
void HandStompingEnemy::ChangeHand() {
    StopAttack();
    if (animator) animator->SetBool(IsLeftHandStompingHitHash, true);
    Attack();
}

void HandStompingEnemy::StopAttack() {
    platform::Log::Info("Stop Attack");
    Actor::StopAttack();
    if (animator) animator->SetTrigger(ContinueMove);
    OnDisableStomping.Raise();
    if (stompingHandLoop) {
        StopTask(stompingHandLoop);
        stompingHandLoop.Reset();
    }
}

void HandStompingEnemy::Dead() {
    Actor::Dead();
    if (_isDead) return;
    StopAttack();
    _isDead = true;
}

}  // namespace tethrix
