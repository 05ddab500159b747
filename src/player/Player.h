#pragma once
// The player character: a first-person rig of a body, a hand holding the next
// piece of ammunition and a camera holder. At the start of play it activates
// the wave it stands at; when a wave is cleared it walks to the next stand
// point on its navigation agent and turns to face the wave; a hooked route
// point pulls it there (PointLinkMover) and it looks at what the point shows.
// It takes hits, and dies at 0.1 health or less, which loses the level.

#include "core/Singleton.h"
#include "platform/animation/Animator.h"
#include "platform/base/Event.h"
#include "platform/base/Handle.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/scene/SceneObject.h"
#include "platform/tasks/FrameTask.h"

#include <string_view>

namespace tethrix {

class Ammo;
class AgentLinkMover;
class EnemyRange;
class LinkPoint;
class LocalAmmoMesh;
class PointLinkMover;
class ThrowAnimationCallback;
class Wave;

class Player : public Singleton<Player> {
public:
    static constexpr std::string_view kTypeName = "Player";

    platform::Event<> OnGetDamage;  ///< after every accepted hit
    platform::Event<> OnDead;       ///< once, when the player dies
    platform::Event<platform::Handle<LinkPoint>> OnSetLinkPoint;     ///< a pull to that route point starts
    platform::Event<platform::Handle<LinkPoint>> OnGetOffLinkPoint;  ///< the player left that route point

    static constexpr float kDeadHealth = 0.1f;       ///< at or below this the player dies
    static constexpr float kStraightenDuration = 0.9f;  ///< seconds of the straighten-up after a look
    static constexpr float kArrivalDistance = 0.02f;    ///< world units left to walk that count as arrived

    // Anchors. Each falls back to the player's own transform while not authored.
    /// Where navigating enemies chase.
    platform::Transform& AiPoint() const { return Anchor(aiPoint); }
    /// Where the next shot is shown and fired from.
    platform::Transform& AmmoHandPoint() const { return Anchor(ammoHandPoint); }
    /// Where ranged enemies aim.
    platform::Transform& TossAimPoint() const { return Anchor(tossAimPoint); }
    /// The camera holder.
    platform::Transform& RotateDeadObject() const { return Anchor(rotateDeadObject); }
    platform::Transform& CharacterBody() const { return Anchor(characterBody); }
    platform::Handle<Wave> CurrentWave() const { return currentWave; }
    void SetCurrentWave(platform::Handle<Wave> wave) { currentWave = wave; }

    float Health() const { return health; }
    bool IsDead() const { return isDead; }
    /// The hand may start a throw (not during a hop or a jump).
    bool CanShoot() const { return canShoot; }
    bool CanParent() const { return canParent; }
    bool IsDisableLink() const { return isDisableLink; }
    bool IsNavMeshMoveStopped() const { return isNavMehMoveStopped; }
    LocalAmmoMesh* CurrentAmmoView() const { return currentAmmoView.Get(); }
    /// The "tempRotate" object made when the player woke.
    platform::SceneObject* RotateTemp() const { return rotateTemp.Get(); }
    bool IsLooking() const { return lookTargetLoop.IsRunning(); }
    bool IsWalking() const { return walkLoop.IsRunning(); }
    bool IsFacingWavePoint() const { return rotateLoop.IsRunning(); }

    /// A blow: ignored once dead or during a pull to a route point.
    void Hit(float damage);
    /// Gets pulled to a route point, looking at its MovePoint after `lookTargetDuration` seconds.
    void MoveToLinkPoint(platform::Handle<LinkPoint> linkPoint, float lookTargetDuration);
    /// Restarts the look task on `lookTarget` after `lookTargetDuration` seconds;
    /// with `checkOff` the route point held is given up first.
    void SetLookTarget(platform::Handle<platform::SceneObject> lookTarget, float lookTargetDuration, bool checkOff);
    /// Back under the parent it woke under, keeping the world placement.
    void Reparent();
    /// Under `newParent`, keeping the world placement; not after DisableLinked.
    void SetParent(platform::Transform& newParent);
    /// No route point pulls or re-parents the player any more.
    void DisableLinked();
    /// No further walks to waves.
    void StopNavMeshMove() { isNavMehMoveStopped = true; }
    /// Fires the hand's "Throw" trigger while the hand may throw.
    void ShootAnimation();
    /// Replaces the model in the hand by `ammo`'s hand model.
    void SetAmmo(const Ammo& ammo);
    /// Shows or hides the model in the hand.
    void ActiveAmmo(bool value);
    void TryDisableWavePointRotation();

    static inline const int GroundHash = platform::Animator::StringToHash("Ground");
    static inline const int JumpHash = platform::Animator::StringToHash("Jump");
    static inline const int ThrowHash = platform::Animator::StringToHash("Throw");
    static inline const int WalkHash = platform::Animator::StringToHash("Walk");

    // Authored.
    float health = 100;
    platform::Handle<platform::SceneObject> rotateDeadObject;
    platform::Handle<ThrowAnimationCallback> _throwAnimationCallback;
    platform::Handle<platform::SceneObject> tossAimPoint;
    platform::Handle<platform::SceneObject> characterBody;
    platform::Handle<platform::SceneObject> aiPoint;
    platform::Handle<platform::NavMeshAgent> navMeshAgent;
    platform::Handle<AgentLinkMover> _agentLinkMover;
    platform::Handle<PointLinkMover> _pointLinkMover;
    platform::Handle<platform::Animator> mainHandAnimator;
    platform::Handle<platform::SceneObject> ammoHandPoint;

protected:
    void OnCreate() override;

private:
    platform::Transform& Anchor(const platform::Handle<platform::SceneObject>& anchor) const;

    void StartWalk();
    /// Watches, from now until death, for the player coming within the boss's dead
    /// radius; the first frame it does, the player is sent to the nearest environment
    /// route point (in a boss level, the finish).
    void CheckDistanceToBoss(platform::Handle<EnemyRange> enemyRange);
    void MoveToNextWave();
    void Throw();
    void JumpAnimation();
    void GroundedAnimation();
    void GroundedAnimation(platform::Handle<LinkPoint> linkPoint);
    void ActiveShoot() { canShoot = true; }
    void LookAtTarget(platform::Handle<LinkPoint> linkPoint);
    void TryDisableLookTarget(bool checkOff);
    /// Gives up the route point held, if any, and raises OnGetOffLinkPoint with it.
    void GetOffLinkPoint();
    void Dead();

    platform::FrameTask ActivateFirstWave();
    platform::FrameTask WatchDistanceToBoss(platform::Handle<EnemyRange> enemyRange);
    platform::FrameTask Walk();
    bool IsHopping() const;
    /// Switches the agent off and the walk animation with it.
    void StopWalking();
    /// At the stand point: starts its wave and turns to face it.
    void Arrive(const platform::Handle<platform::SceneObject>& wavePoint);
    platform::FrameTask RotateToWavePoint(platform::Handle<platform::SceneObject> wavePoint);
    platform::FrameTask LookTarget(platform::Handle<platform::SceneObject> lookTarget, float lookTargetDuration);
    platform::FrameTask ZeroRotate(float duration);

    platform::Handle<platform::SceneObject> parent;  ///< empty: the player woke as a root object
    platform::Handle<LocalAmmoMesh> currentAmmoView;
    platform::Handle<Wave> currentWave;
    platform::TaskHandle rotateLoop;
    platform::TaskHandle walkLoop;
    bool isDead = false;
    platform::Handle<platform::SceneObject> rotateTemp;
    bool canShoot = true;
    float moveDelay = 1;
    bool canParent = true;
    bool isDisableLink = false;
    platform::TaskHandle lookTargetLoop;
    platform::TaskHandle zeroRotateLoop;
    bool isNavMehMoveStopped = false;
};

}  // namespace tethrix
