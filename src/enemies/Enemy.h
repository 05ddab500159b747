#pragma once
// The two-footed stomper: once aggressive it turns to the player and stomps
// every 3 to 5 seconds (the first stomp half a second after the wave wakes
// it). Losing a leg moves it for good to a jumping stomp. A tug of its handle
// stops the stomp; the stomp starts over when the handle is back.

#include "enemies/EnemyStompingCallback.h"
#include "enemies/EnemyStompingJumpCallback.h"
#include "enemies/StompingEnemy.h"
#include "platform/base/Handle.h"
#include "platform/tasks/FrameTask.h"

namespace tethrix {

class Enemy : public StompingEnemy {
public:
    static inline const int StompingHash = platform::Animator::StringToHash("Stomping");
    static inline const int StompingJumpHash = platform::Animator::StringToHash("StompingJump");

    /// Seconds from the start of each attack animation to its blow.
    static constexpr float kStompAnnounce = 1.7f;
    static constexpr float kStompJumpAnnounce = 2.9f;

    /// Starts the stomp loop.
    void Aggro() override;
    void LoseControl() override;
    /// Starts the stomp loop again; the end of a tug of the handle comes here. Nothing once dead.
    void Attack() override;

    bool IsStomping() const { return _stompingLoop.IsRunning(); }
    bool IsStompingJump() const { return _stompingJumpLoop.IsRunning(); }

protected:
    void OnCreate() override;
    void CallbacksInitialize() override;
    void StopAttack() override;
    void Dead() override;

private:
    platform::FrameTask Stomping();
    platform::FrameTask StompingJump();
    void DisableStomping();
    void StopLoop(platform::TaskHandle& loop);
    /// Stops the loop `loop` holds, if it runs, then starts `task` in its place.
    void StartLoop(platform::TaskHandle& loop, platform::FrameTask task);

    platform::Handle<EnemyStompingCallback> _stompingCallback;
    platform::Handle<EnemyStompingJumpCallback> _stompingJumpCallback;
    platform::TaskHandle _stompingLoop;
    platform::TaskHandle _stompingJumpLoop;
    bool _isDisableStomping = false;
    bool _isEnemyDead = false;
    bool isFirstAttack = true;
};

}  // namespace tethrix
