/*
 * Runs the attacks as two endless frame tasks, Stomping and StompingJump, which wait, turn to the
 * player and set an animator trigger. Callback components on the animator's object report back:
 * the start of an attack is passed on as OnStartStomping with the seconds left to the blow, and
 * its end leads to TryAttack. Each task is held by its own handle, through which lost legs, foot
 * hits, lost control and deaths stop or replace it.
 */
#include "enemies/Enemy.h"

#include "platform/scene/Time.h"
#include "player/Player.h"

#include <utility>

namespace tethrix {

namespace {
constexpr float kFirstWait = 0.5f;
constexpr float kMinWait = 3;
constexpr float kMaxWait = 5;
constexpr float kTurnSeconds = 1;
}  // namespace

void Enemy::OnCreate() {
    Actor::OnCreate();
    CallbacksInitialize();
    Player::Instance().OnDead.Add(this, [this] { StopAttack(); });
}

void Enemy::CallbacksInitialize() {
    if (animator) {
        platform::SceneObject& body = animator->Object();
        _stompingCallback = body.AddComponent<EnemyStompingCallback>();
        _stompingJumpCallback = body.AddComponent<EnemyStompingJumpCallback>();
        _stompingCallback->OnStartStomping.Add(this, [this] { OnStartStomping.Raise(kStompAnnounce); });
        _stompingCallback->OnStompingEnd.Add(this, [this] { TryAttack(); });
        _stompingJumpCallback->OnStartStomping.Add(this, [this] { OnStartStomping.Raise(kStompJumpAnnounce); });
        _stompingJumpCallback->OnStompingEnd.Add(this, [this] { TryAttack(); });
    }
    _aliveBodyPart.OnDisconnecedLeg.Add(this, [this] {
        DisableStomping();
        StartLoop(_stompingJumpLoop, StompingJump());
    });
    _aliveBodyPart.OnFootHit.Add(this, [this](bool) {
        StopAttack();
        StartLoop(_stompingLoop, Stomping());
    });
}

void Enemy::StartLoop(platform::TaskHandle& loop, platform::FrameTask task) {
    // Two loops of one kind would stomp twice as often, and the second one
    // would outlive the stop of the first.
    StopLoop(loop);
    loop = StartTask(std::move(task));
}

void Enemy::Aggro() {
    StompingEnemy::Aggro();
    StartLoop(_stompingLoop, Stomping());
}

void Enemy::Attack() {
    if (_isEnemyDead) return;
    StartLoop(_stompingLoop, Stomping());
}

platform::FrameTask Enemy::Stomping() {
    while (true) {
        if (isFirstAttack) {
            // Cleared before the wait, so a loop restarted during the first 0.5 s waits the full 3
            // to 5 s.
            isFirstAttack = false;
            co_await platform::WaitSeconds{kFirstWait};
        } else {
            co_await platform::WaitSeconds{platform::Random::Range(kMinWait, kMaxWait)};
        }
        co_await RotateToPlayer(kTurnSeconds);
        // Checked after the wait and the turn, since a leg or the enemy itself may be lost
        // meanwhile.
        if (_aliveBodyPart.legCount > 1 && !_isEnemyDead && animator) animator->SetTrigger(StompingHash);
    }
}

platform::FrameTask Enemy::StompingJump() {
    while (true) {
        co_await platform::WaitSeconds{platform::Random::Range(kMinWait, kMaxWait)};
        co_await RotateToPlayer(kTurnSeconds);
        if (!_isEnemyDead && animator) animator->SetTrigger(StompingJumpHash);
    }
}

void Enemy::StopLoop(platform::TaskHandle& loop) {
    if (loop) StopTask(loop);
}

void Enemy::DisableStomping() {
    if (_isDisableStomping) return;
    if (animator) animator->SetTrigger(ContinueMove);
    StopLoop(_stompingLoop);
    OnDisableStomping.Raise();
    _isDisableStomping = true;
}

void Enemy::StopAttack() {
    Actor::StopAttack();
    if (animator) animator->SetTrigger(ContinueMove);
    StopLoop(_stompingLoop);
}

void Enemy::LoseControl() {
    Actor::LoseControl();
    if (animator) animator->SetTrigger(ContinueMove);
    StopLoop(_stompingJumpLoop);
    StopLoop(_stompingLoop);
    // A new loop begins with its wait, so the next attack is put off. With legCount 1 the jump
    // starts over, with 2 the ordinary stomp.
    if (_aliveBodyPart.legCount < 2)
        StartLoop(_stompingJumpLoop, StompingJump());
    else
        StartLoop(_stompingLoop, Stomping());
}

void Enemy::Dead() {
    Actor::Dead();
    if (_isEnemyDead) return;
    DisableStomping();
    // After a lost leg DisableStomping returns at its guard, and this raise alone reaches the
    // listeners; otherwise they hear the event twice.
    OnDisableStomping.Raise();
    // Both loops test this flag before setting their trigger.
    _isEnemyDead = true;
}

}  // namespace tethrix
