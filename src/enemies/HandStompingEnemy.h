#pragma once
// The hand attacker: once aggressive it turns to the player and strikes the
// ground with a hand every 5 to 6 seconds; losing its right arm moves it to
// the left hand. A tug of its handle pauses the attack until the handle is back.

#include "enemies/EnemyHandHitCallback.h"
#include "enemies/StompingEnemy.h"
#include "platform/base/Handle.h"
#include "platform/tasks/FrameTask.h"

namespace tethrix {

class HandStompingEnemy : public StompingEnemy {
public:
    static inline const int HandHitHash = platform::Animator::StringToHash("HandHit");
    static inline const int IsLeftHandStompingHitHash = platform::Animator::StringToHash("isLeftHandStompingHit");

    /// Seconds from the start of the strike animation to its blow.
    static constexpr float kHandHitAnnounce = 1.95f;

    void Aggro() override;

    bool IsAttacking() const { return stompingHandLoop.IsRunning(); }

protected:
    void OnCreate() override;
    void CallbacksInitialize() override;
    void Attack() override;
    void StopAttack() override;
    void Dead() override;

private:
    platform::FrameTask StompingHand();
    void ChangeHand();

    platform::Handle<EnemyHandHitCallback> _enemyHandHitCallback;
    platform::TaskHandle stompingHandLoop;
    bool _isDead = false;
};

}  // namespace tethrix
