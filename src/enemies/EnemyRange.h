#pragma once
// The thrower: holds an object from the toss pool in one hand and, once
// aggressive, turns to the player (1 s), plays its throw and waits 5 to 7 s,
// over and over. The clip's "PlayerThrow" event releases the object at the
// player's aim point; 2 s later the next object is in the hand. Losing the
// right arm moves the throwing to the left hand; losing both stops it.
//
// A boss thrower does not turn, throws at double speed at a route point of
// the level (gloabalTossLinkPoint) and starts the boss fight; the player may
// not come within deadRadius of it (CheckOverlapDeadRadius).
//
// One attack loop at most runs at a time, and a release finds the hand empty
// only after an interrupted reload: then nothing is thrown, and the next
// throw of the loop first takes a new object.

#include "enemies/Actor.h"
#include "enemies/EnemyRangeThrowCallback.h"
#include "platform/animation/Animator.h"
#include "platform/base/Handle.h"
#include "platform/math/Math.h"
#include "platform/scene/SceneObject.h"
#include "platform/tasks/FrameTask.h"

namespace tethrix {

class LinkPoint;
class TossObject;

class EnemyRange : public Actor {
public:
    static inline const int IsLeftHandHash = platform::Animator::StringToHash("IsLeftHandThrow");
    static inline const int ThrowHash = platform::Animator::StringToHash("Throw");
    static inline const int ThrowSpeedMultilierHash = platform::Animator::StringToHash("ThrowSpeedMultilier");
    static inline const int ContinueMove = platform::Animator::StringToHash("ContinueMove");

    static constexpr float kTurnSeconds = 1;
    static constexpr float kReloadSeconds = 2;
    static constexpr float kMinExtraDelay = 1;  ///< seconds added to throwDelay after a throw, at least...
    static constexpr float kMaxExtraDelay = 3;  ///< ...and at most
    static constexpr float kBossThrowSpeed = 2;

    // Authored.
    bool rotationByPlayerBeforeThrow = true;  ///< ignored by a boss
    platform::Handle<LinkPoint> gloabalTossLinkPoint;  ///< where a boss throws to
    float deadRadius = 0;  ///< around a boss: the player may not enter
    float throwDelay = 4;  ///< seconds, the fixed part of the pause after each throw
    platform::Handle<platform::SceneObject> leftHandAim;
    platform::Handle<platform::SceneObject> rightHandAim;

    /// Starts the attack loop unless one runs.
    void Aggro() override;
    /// Whether `position` lies within deadRadius of the enemy's centre (the animator
    /// raised by half the root's y scale); a point exactly on the sphere counts.
    bool CheckOverlapDeadRadius(const platform::Vector3& position) const;
    /// Limp, and no throwing.
    void LoseControl() override;
    /// Alive again and throwing (a fresh loop unless one runs), unless dead.
    void StandUp() override;
    /// Starts the attack loop unless one runs or the enemy is dead.
    void Attack() override;
    /// Stops the attack loop and the reload.
    void StopAttack() override;

    bool IsAttacking() const { return attackLoop.IsRunning(); }
    bool IsReloading() const { return reloadLoop.IsRunning(); }
    /// The object in hand, or the last one thrown.
    TossObject* CurrentTossObject() const { return currentTossObject.Get(); }
    /// An object waits in the hand for the next release.
    bool HasObjectInHand() const { return hasObjectInHand; }
    platform::SceneObject* CurrentArmAimPoint() const { return currentArmAimPoint.Get(); }

protected:
    void OnCreate() override;
    void OnStart() override;
    void Dead() override;

private:
    void CallbacksInitialize() override;
    void TakeObject();
    void Release();
    void ChangeToLeftHand();
    platform::FrameTask AttackLoop();
    platform::FrameTask Reload();
    platform::FrameTask RotateToPlayer(float duration);
    void StopLoop(platform::TaskHandle& loop);
    /// Starts the attack loop unless one runs or the enemy is dead.
    void StartAttackLoop();

    platform::Handle<EnemyRangeThrowCallback> _throwCallback;
    platform::TaskHandle attackLoop;
    platform::TaskHandle reloadLoop;
    platform::Handle<TossObject> currentTossObject;
    platform::Handle<platform::SceneObject> currentArmAimPoint;
    bool hasObjectInHand = false;
};

}  // namespace tethrix
