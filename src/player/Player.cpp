/*
 * Drives the player through events and frame tasks. OnCreate subscribes to the game loop, the
 * waves, the throw relay and the two movers; their events then start the walk, look and turn tasks
 * or switch shooting off and on. Walking, hopping, looking and facing a wave all move or turn the
 * same transforms, so each one stops or waits for the others through the shared task handles
 * before it takes over. Death stops all the tasks.
 */
#include "player/Player.h"

#include "enemies/EnemyRange.h"
#include "flow/GameLoop.h"
#include "fx/MathfClamper.h"
#include "platform/animation/CameraShake.h"
#include "platform/content/TemplateRef.h"
#include "platform/log/Log.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "platform/tween/TransformTweens.h"
#include "player/Ammo.h"
#include "player/LocalAmmoMesh.h"
#include "player/ShootGun.h"
#include "player/ThrowAnimationCallback.h"
#include "rope/RopeController.h"
#include "route/AgentLinkMover.h"
#include "route/EnviromentLinkPoint.h"
#include "route/LinkPoint.h"
#include "route/LinkPointController.h"
#include "route/PointLinkMover.h"
#include "route/Wave.h"
#include "route/WaveController.h"
#include "services/MyVibration.h"

#include <cmath>

namespace tethrix {

using platform::Handle;
using platform::Quaternion;
using platform::SceneObject;
using platform::Transform;
using platform::Vector3;

namespace {

// Clears the handle as well as stopping the task, so a later test of it, as in
// TryDisableLookTarget, finds nothing to stop.
void Stop(platform::Component& owner, platform::TaskHandle& task) {
    owner.StopTask(task);
    task.Reset();
}

}  // namespace

Transform& Player::Anchor(const Handle<SceneObject>& anchor) const {
    return anchor ? anchor->GetTransform() : GetTransform();
}

void Player::OnCreate() {
    Transform* wokeUnder = GetTransform().Parent();
    parent = wokeUnder ? &wokeUnder->Object() : nullptr;

    GameLoop::Instance().OnStartGame.Add(this, &Player::StartWalk);
    GameLoop::Instance().OnBossFight.Add(this, &Player::CheckDistanceToBoss);

    // Carries no visuals here: its transform holds the goal rotation that RotateToWavePoint turns
    // towards.
    rotateTemp = GetWorld().CreateObject("tempRotate");

    WaveController::Instance().OnNextWave.Add(this, &Player::MoveToNextWave);

    // The agent stays off until Walk needs it, so it cannot move the player during a hop.
    if (navMeshAgent) navMeshAgent->SetEnabled(false);

    if (_throwAnimationCallback)
        _throwAnimationCallback->OnThrow.Add(this, &Player::Throw);
    else
        platform::Log::Error("Player: no throw relay; throws will never release a shot");

    if (_agentLinkMover) {
        _agentLinkMover->OnStartJump.Add(this, &Player::JumpAnimation);
        // GroundedAnimation is overloaded, so the cast picks the version whose parameters match
        // the event.
        _agentLinkMover->OnEndJump.Add(this, static_cast<void (Player::*)()>(&Player::GroundedAnimation));
        _agentLinkMover->OnFullEndJump.Add(this, &Player::ActiveShoot);
    }
    if (_pointLinkMover) {
        _pointLinkMover->OnStartMagnetic.Add(this, &Player::JumpAnimation);
        _pointLinkMover->OnEndMagnetic.Add(
            this, static_cast<void (Player::*)(Handle<LinkPoint>)>(&Player::GroundedAnimation));
        _pointLinkMover->OnFullEndMagnetic.Add(this, &Player::ActiveShoot);
    }
}

// Start of play: the player stands at the first wave's stop and activates it.

void Player::StartWalk() {
    // The next Walk waits 0 seconds and then sets the delay to 1 for the walks after it.
    moveDelay = 0;
    StartTask(ActivateFirstWave());
}

void Player::CheckDistanceToBoss(Handle<EnemyRange> enemyRange) { StartTask(WatchDistanceToBoss(enemyRange)); }

platform::FrameTask Player::WatchDistanceToBoss(Handle<EnemyRange> enemyRange) {
    while (enemyRange && !enemyRange->CheckOverlapDeadRadius(GetTransform().Position())) co_await platform::NextFrame{};
    // The loop also ends when the enemy is gone; in that case the player is not sent anywhere.
    if (!enemyRange) co_return;
    const Handle<EnviromentLinkPoint> nearest =
        LinkPointController::Instance().GetNearestEnviromentLinkPoint(GetTransform().Position());
    if (nearest) MoveToLinkPoint(Handle<LinkPoint>(nearest), 0);
}

platform::FrameTask Player::ActivateFirstWave() {
    co_await platform::NextFrame{};
    currentWave = WaveController::Instance().GetCurrentWave();
    if (currentWave) currentWave->ActiveWave();
}

// Walking to the next wave.

void Player::MoveToNextWave() {
    // While the current wave is not yet activated the player is still on the way to it, so the
    // event is dropped and the walk goes on.
    if (!currentWave || !currentWave->AlreadyActivated()) return;
    StopTask(rotateLoop);
    // The old walk is stopped first, so two walks never steer the agent at once.
    StopTask(walkLoop);
    walkLoop = StartTask(Walk());
}

// Each pass of the outer loop is one attempt: wait out hops, return from the route point, set the
// destination and step until arrival. A hop in the middle stops the agent and leads to another
// pass.
platform::FrameTask Player::Walk() {
    // The route point the player stands on is kept until the return hop has
    // run: giving it up here would leave the player on a ledge with nothing to
    // bring it down, and the agent would snap it onto the mesh below.
    TryDisableLookTarget(false);
    // Read once, before the wait, so StopNavMeshMove holds back later walks but does not end one
    // already past this line.
    if (isNavMehMoveStopped) co_return;
    co_await platform::WaitSeconds{moveDelay};
    moveDelay = 1;

    // A hop to a route point takes the player off the way: the agent is
    // switched off for it (both would move the player), and once the hop is
    // over the walk starts again from where the player has landed.
    while (true) {
        while (IsHopping()) co_await platform::NextFrame{};
        if (_pointLinkMover) co_await _pointLinkMover->TryReturnMove();
        // The return move is awaited, so another hop may have begun by now; the walk then goes
        // back to waiting.
        if (IsHopping()) continue;

        TryDisableLookTarget(true);
        // The call above gives up the point only if there was a look to stop; this covers the case
        // without one.
        GetOffLinkPoint();
        currentWave = WaveController::Instance().GetCurrentWave();
        if (!currentWave) co_return;
        const Handle<SceneObject> wavePoint = currentWave->WavePoint();
        if (!wavePoint || !navMeshAgent) {
            platform::Log::Error("Player: cannot walk to the next wave (no stand point or no navigation agent)");
            co_return;
        }
        navMeshAgent->SetEnabled(true);
        navMeshAgent->SetStopped(false);
        StopTask(rotateLoop);
        if (_agentLinkMover) _agentLinkMover->SetTarget(wavePoint);
        if (!navMeshAgent->SetDestination(wavePoint->GetTransform().Position())) {
            // Better a step out of the way than a wave that never starts.
            platform::Log::Warning("Player: no way over the navigation mesh to " + wavePoint->Name() +
                                   "; the player is put there");
            // If the agent refuses the warp, the transform is set directly, so the wave is started
            // either way.
            if (!navMeshAgent->Warp(wavePoint->GetTransform().Position()))
                GetTransform().SetPosition(wavePoint->GetTransform().Position());
            Arrive(wavePoint);
            co_return;
        }
        co_await platform::NextFrame{};

        Transform& self = GetTransform();
        while (wavePoint && navMeshAgent && !IsHopping()) {
            if (mainHandAnimator) mainHandAnimator->SetBool(WalkHash, true);
            const Transform& point = wavePoint->GetTransform();
            // The stand point faces along its negative up axis. Aiming 10 units beyond it keeps
            // the look direction from shrinking to nothing near arrival, and levelling y keeps the
            // player upright. With the point at (0, 0, 0), up (0, 0, 1) and the player at (0, 2,
            // 5), the target is (0, 2, -10).
            Vector3 target = point.Position() - point.Up() * 10.0f;
            target.y = self.Position().y;
            // During an agent jump the rotation is left alone.
            if (!_agentLinkMover || !_agentLinkMover->IsJumped()) {
                self.SetRotation(platform::Slerp(self.Rotation(), platform::LookRotation(target - self.Position()),
                                                 5.0f * platform::Time::Delta()));
            }
            if (navMeshAgent->RemainingDistance() < kArrivalDistance) {
                Arrive(wavePoint);
                co_return;
            }
            co_await platform::NextFrame{};
        }
        // A lost point or agent ends the walk; past this line the loop was left for a hop, and the
        // agent is known to be there for StopWalking.
        if (!wavePoint || !navMeshAgent) co_return;
        platform::Log::Debug("Player: the walk to " + wavePoint->Name() + " waits for a hop");
        StopWalking();
    }
}

bool Player::IsHopping() const { return _pointLinkMover && _pointLinkMover->IsHopping(); }

// Needs a live navMeshAgent, which is why Walk checks it before each path that leads here.
void Player::StopWalking() {
    if (mainHandAnimator) mainHandAnimator->SetBool(WalkHash, false);
    navMeshAgent->SetStopped(true);
    navMeshAgent->SetEnabled(false);
}

// The wave reached is activated before the previous one is despawned. Any earlier turn is stopped
// first, so a single rotateLoop runs.
void Player::Arrive(const Handle<SceneObject>& wavePoint) {
    StopWalking();
    platform::Log::Debug("Player: arrived at " + wavePoint->Name());
    if (currentWave) currentWave->ActiveWave();
    WaveController::Instance().DespawnPreviousWave();
    Stop(*this, rotateLoop);
    rotateLoop = StartTask(RotateToWavePoint(wavePoint));
}

// Takes the handle by value because the task outlives the reference passed to Arrive. The goal is
// fixed once at the start, and there is no end angle: the turn runs until a jump, a look, a new
// walk or another caller stops rotateLoop.
platform::FrameTask Player::RotateToWavePoint(Handle<SceneObject> wavePoint) {
    if (!wavePoint || !rotateTemp) co_return;
    rotateTemp->GetTransform().SetForward(-wavePoint->GetTransform().Up());
    Transform& self = GetTransform();
    while (rotateTemp) {
        // Covers a share of the remaining turn each frame: at 0.02 seconds per frame the factor is
        // 0.04, so the turn slows as it nears the goal.
        self.SetRotation(
            platform::Lerp(self.Rotation(), rotateTemp->GetTransform().Rotation(), 2.0f * platform::Time::Delta()));
        co_await platform::NextFrame{};
    }
}

void Player::TryDisableWavePointRotation() { Stop(*this, rotateLoop); }

// Route points.

void Player::MoveToLinkPoint(Handle<LinkPoint> linkPoint, float lookTargetDuration) {
    if (isDisableLink || !linkPoint) return;
    if (!_pointLinkMover) {
        platform::Log::Error("Player: no point link mover to move to a route point with");
        return;
    }
    TryDisableLookTarget(true);
    // On a coincidence, listeners hear that this point was left before OnSetLinkPoint names it
    // again below.
    if (_pointLinkMover->CheckCoincidence(linkPoint)) OnGetOffLinkPoint.Raise(linkPoint);
    _pointLinkMover->Move(linkPoint);
    linkPoint->ForceLink();
    // LookAtTarget removes itself when it runs, so the subscription serves one landing.
    _pointLinkMover->OnPreEndMagnetic.Add(this, &Player::LookAtTarget);
    OnSetLinkPoint.Raise(linkPoint);
    // The look was stopped above and its handle cleared, so unless a listener has started another
    // one, passing true here does not give up the point just taken.
    SetLookTarget(linkPoint->MovePoint, lookTargetDuration, true);
}

// Second half of a pull: near its end the look moves from MovePoint to LookAtTarget. Passing false
// keeps the route point held.
void Player::LookAtTarget(Handle<LinkPoint> linkPoint) {
    if (_pointLinkMover) _pointLinkMover->OnPreEndMagnetic.Remove(this, &Player::LookAtTarget);
    // The point can be gone by the landing moment; the look then stays as it was.
    if (linkPoint) SetLookTarget(linkPoint->LookAtTarget, 0, false);
}

void Player::Reparent() { GetTransform().SetParent(parent ? &parent->GetTransform() : nullptr, true); }

void Player::SetParent(Transform& newParent) {
    if (canParent) GetTransform().SetParent(&newParent, true);
}

void Player::DisableLinked() {
    canParent = false;
    isDisableLink = true;
    // Reparent sets the transform's parent directly, so clearing canParent first does not block
    // it.
    Reparent();
}

// Looking.

void Player::SetLookTarget(Handle<SceneObject> lookTarget, float lookTargetDuration, bool checkOff) {
    TryDisableLookTarget(checkOff);
    lookTargetLoop = StartTask(LookTarget(lookTarget, lookTargetDuration));
}

void Player::TryDisableLookTarget(bool checkOff) {
    // Without a look to stop, nothing happens at all, not even the giving up that checkOff asks
    // for.
    if (!lookTargetLoop) return;
    Stop(*this, lookTargetLoop);
    // One straighten-up at a time: a second one would fight the first.
    StopTask(zeroRotateLoop);
    zeroRotateLoop = StartTask(ZeroRotate(kStraightenDuration));
    if (checkOff) GetOffLinkPoint();
}

// Raises the event only when the mover hands back a point.
void Player::GetOffLinkPoint() {
    Handle<LinkPoint> leftPoint;
    if (_pointLinkMover && _pointLinkMover->TryGetOffLinkPoint(leftPoint)) {
        platform::Log::Debug("Player: off route point " + leftPoint->Object().Name());
        OnGetOffLinkPoint.Raise(leftPoint);
    }
}

platform::FrameTask Player::LookTarget(Handle<SceneObject> lookTarget, float lookTargetDuration) {
    co_await platform::WaitSeconds{lookTargetDuration};
    if (!lookTarget) co_return;

    Transform& self = GetTransform();
    // Measured once, after the delay, and kept for the whole look. A player at height 8 and a
    // target at height 1 differ by 7, so the pitch limit is 40 degrees instead of 20.
    const bool downTargetLook = std::abs(lookTarget->GetTransform().Position().y - self.Position().y) > 5.0f;
    // Both tasks write rotations that the loop below also writes. They are stopped here, after the
    // delay, so they can carry on until the look really begins.
    Stop(*this, rotateLoop);
    Stop(*this, zeroRotateLoop);
    const float pitchLimit = downTargetLook ? 40.0f : 20.0f;

    while (lookTarget) {
        const float dt = platform::Time::Delta();
        const Vector3 target = lookTarget->GetTransform().Position();
        // Fetched anew each frame, so an anchor lost during the look falls back to the player's
        // own transform.
        Transform& body = CharacterBody();
        Transform& cameraHolder = RotateDeadObject();
        const Quaternion bodyLook = platform::LookRotation(target - body.Position());
        const Quaternion playerLook = platform::LookRotation(target - self.Position());

        self.SetRotation(platform::Slerp(self.Rotation(), playerLook, 5.0f * dt));
        // Keeps the yaw alone, so the player turns but stays upright; pitch is left to the body
        // below.
        self.SetEulerAngles({0, self.EulerAngles().y, 0});

        body.SetRotation(platform::Slerp(body.Rotation(), bodyLook, 5.0f * dt));
        body.SetLocalEulerAngles({MathfClamper::ClampAngle(body.LocalEulerAngles().x, -pitchLimit, pitchLimit), 0, 0});

        // Turns at twice the body's rate, then is held within 1 degree of pitch and 3 of yaw, so
        // the camera holder leads the body only slightly.
        cameraHolder.SetRotation(platform::Slerp(cameraHolder.Rotation(), bodyLook, 10.0f * dt));
        const Vector3 holder = cameraHolder.LocalEulerAngles();
        cameraHolder.SetLocalEulerAngles(
            {MathfClamper::ClampAngle(holder.x, -1, 1), MathfClamper::ClampAngle(holder.y, -3, 3), 0});
        co_await platform::NextFrame{};
    }
}

// Blends from the rotations captured at the start, not from the current ones, so progress follows
// elapsed time: with a duration of 0.9, t is 0.5 after 0.45 seconds. SetLookTarget's new look
// stops this task once its own delay is over.
platform::FrameTask Player::ZeroRotate(float duration) {
    Transform& body = CharacterBody();
    Transform& cameraHolder = RotateDeadObject();
    const Quaternion bodyStart = body.LocalRotation();
    const Quaternion holderStart = cameraHolder.LocalRotation();
    float timer = 0;
    while (true) {
        timer += platform::Time::Delta();
        const float t = timer / duration;
        for (auto [transform, start] : {std::pair{&body, bodyStart}, std::pair{&cameraHolder, holderStart}}) {
            transform->SetLocalRotation(platform::Slerp(start, platform::kIdentity, t));
            const Vector3 euler = transform->LocalEulerAngles();
            transform->SetLocalEulerAngles({euler.x, euler.y, 0});
        }
        // Tested after the rotation is written, so the pass that goes beyond the duration still
        // applies its step.
        if (t > 1) co_return;
        co_await platform::NextFrame{};
    }
}

// Jumps, landings and throws.

void Player::JumpAnimation() {
    // Stays false through the landing animation; ActiveShoot sets it again on the movers' full-end
    // events.
    canShoot = false;
    MyVibration::Haptic(HapticKind::LightImpact);
    if (mainHandAnimator) mainHandAnimator->SetTrigger(JumpHash);
    Stop(*this, rotateLoop);
}

void Player::GroundedAnimation() {
    if (mainHandAnimator) mainHandAnimator->SetTrigger(GroundHash);
    RopeController::Instance().ClearMainRope();
}

void Player::GroundedAnimation(Handle<LinkPoint> /*linkPoint*/) { GroundedAnimation(); }

// Only starts the animation. The shot itself leaves when the throw relay raises OnThrow, which
// calls Throw.
void Player::ShootAnimation() {
    if (canShoot && mainHandAnimator) mainHandAnimator->SetTrigger(ThrowHash);
}

void Player::Throw() { ShootGun::Instance().Shoot(); }

void Player::SetAmmo(const Ammo& ammo) {
    // The old model goes first, so if the new one cannot be made the hand is left empty with a
    // cleared handle.
    if (currentAmmoView) GetWorld().Destroy(&currentAmmoView->Object());
    currentAmmoView.Reset();
    Transform& hand = AmmoHandPoint();
    SceneObject* view = platform::Instantiate(ammo.AmmoMesh(), &hand);
    if (!view) return;
    view->GetTransform().SetPosition(hand.Position());
    view->GetTransform().SetLocalRotation(platform::kIdentity);
    currentAmmoView = view->GetComponent<LocalAmmoMesh>();
    // The model is remembered only through its LocalAmmoMesh; without one it could not be hidden
    // or replaced later, so it is destroyed at once.
    if (!currentAmmoView) {
        platform::Log::Error("Player: the hand model " + ammo.AmmoMesh().Path() + " has no LocalAmmoMesh");
        GetWorld().Destroy(view);
    }
}

void Player::ActiveAmmo(bool value) {
    if (currentAmmoView) currentAmmoView->Object().SetActive(value);
}

// Damage and death.

void Player::Hit(float damage) {
    if (isDead) return;
    if (_pointLinkMover && _pointLinkMover->IsMove()) return;
    health -= damage;
    if (auto* shake = GetComponentInChildren<platform::CameraShake>()) shake->Shake();
    OnGetDamage.Raise();
    MyVibration::Haptic(HapticKind::Selection);
    // Comes after OnGetDamage, so a fatal blow raises that event too. With 10 health left, a hit
    // of 9.95 leaves about 0.05 and kills.
    if (health <= kDeadHealth) Dead();
}

void Player::Dead() {
    // Marked first: a handler of OnDead or of the loss that hits again must not die twice.
    isDead = true;
    // Raised before health is zeroed, so handlers still read the value the last blow left.
    OnDead.Raise();
    health = 0;
    GameLoop::Instance().LoseGame();
    // Ends any look or straighten-up before the tilt below, since both write the camera holder's
    // rotation each frame and would override it.
    StopAllTasks();
    platform::tween::LocalRotate(RotateDeadObject(), Vector3{-45, 0, 0}, 0.5f);
}

}  // namespace tethrix
