/*
 * Carries one thrown object from hand-out through flight to its end. Fly readies body, collider
 * and behaviour, then a tween moves the body along FlightPath and calls Landing when it completes,
 * while a collision or an outside call to EndToss cuts the flight short. Both endings check
 * inPlay, which BeginHandOut sets and the pool clears on return, so an ending that comes after the
 * return does nothing. A hook enters by InitMagnetic and a pull by Magnetic, and both are handed
 * on to the current behaviour.
 */
#include "objects/TossObject.h"

#include "objects/DefaultTossBehaviour.h"
#include "objects/LinkTossBehaviour.h"
#include "objects/TossObjectHandler.h"
#include "objects/TossObjectPresenter.h"
#include "objects/TossShardLogic.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenSystem.h"
#include "player/Ammo.h"
#include "player/Player.h"
#include "rope/RopeView.h"
#include "route/WaveController.h"

namespace tethrix {

namespace {
/// Colliders of thrown objects.
constexpr int kTossObjectLayer = 14;
}  // namespace

void TossObject::OnCreate() {
    InteractiveObject::OnCreate();
    _rigidbody = GetComponent<platform::RigidBody>();
    // An object thrown in one wave and landing in the next does no harm; the following Fly arms it
    // again.
    WaveController::Instance().OnNextWave.Add(this, [this] { canDamage = false; });
    ChangeBehaviour<DefaultTossBehaviour>();
}

void TossObject::OnStart() {
    SetKinematic(true);
    if (_collider) _collider->SetEnabled(false);
}

void TossObject::OnDisable() {
    _ammoCleaner.Clear();
    _ammoCleaner.Refresh();
    // Going back to the pool deactivates the object, so crash checks start switched off at the
    // next hand-out and must be enabled anew.
    canCheckCollision = false;
}

void TossObject::BeginHandOut() {
    // Landing, EndToss and the pool's ReturnToPool all ignore an object without this flag.
    inPlay = true;
    SetKinematic(true);
    if (_collider) _collider->SetEnabled(false);
}

void TossObject::SetKinematic(bool value) {
    if (_rigidbody) _rigidbody->isKinematic = value;
}

// For a flight from (0,1,0) to (0,1,10) the apex is (0,1.8,5). Since along points from the end
// back to the start, here (0,0,-1), the points beside the apex are (0,1.8,4) on the start's side
// and (0,1.8,6) on the end's side.
std::array<platform::Vector3, 6> TossObject::FlightPath(const platform::Vector3& start, const platform::Vector3& end) {
    const platform::Vector3 up = platform::vec::Up;
    const platform::Vector3 apex = (start + end) * 0.5f + up * kPathRise;
    const platform::Vector3 along = platform::Normalize(start - end);
    return {apex, start + up * kPathRise, apex + along, end, apex - along, end};
}

void TossObject::Fly(const platform::Vector3& startFlyPoint, const platform::Vector3& target, bool bossToss) {
    OnStartFly.Raise(this);
    TossObjectHandler::Instance().CallbackStartFly(*this);
    StopCheckFade();
    TryCheckStart();
    if (_rigidbody) _rigidbody->constraints = platform::RigidbodyConstraints::FreezeRotation;
    if (_tossBehaviour) _tossBehaviour->StartFly();
    _ammoCleaner.Refresh();
    SetKinematic(false);
    // ChangeBehaviour keeps a behaviour that is already of the wanted kind, so repeated throws of
    // one sort add no new component.
    if (bossToss)
        ChangeBehaviour<LinkTossBehaviour>();
    else
        ChangeBehaviour<DefaultTossBehaviour>();
    canDamage = true;
    if (_collider) _collider->SetEnabled(true);
    // Without an authored config the speeds come from a default-constructed GameConfig.
    speed = _gameConfig ? (bossToss ? _gameConfig->BossTossObjectSpeed() : _gameConfig->TossObjectSpeed())
                        : (bossToss ? GameConfig().BossTossObjectSpeed() : GameConfig().TossObjectSpeed());
    // Taken once per throw: a player who moves or turns afterwards does not bend the path.
    const platform::Vector3 end = target + Player::Instance().GetTransform().Forward();
    flightEnd = end;
    platform::Log::Debug("TossObject: " + Object().Name() + " thrown");
    // Only the tween needs the body; the events, speed and flight end above are set without one
    // too.
    if (!_rigidbody) return;
    const std::array<platform::Vector3, 6> path = FlightPath(startFlyPoint, end);
    platform::RigidBody& body = *_rigidbody;
    // The body is placed on the path every frame; velocity from gravity between frames is dropped.
    pathLoop = platform::TweenSystem::Of(GetWorld())
                   .Path(
                       body.GetAnchor(), [&body] { return body.Position(); },
                       [&body](const platform::Vector3& p) {
                           body.GetTransform().SetPosition(p);
                           body.SetVelocity({0, 0, 0});
                       },
                       std::vector<platform::Vector3>(path.begin(), path.end()), speed)
                   .SetEase(platform::Ease::Linear)
                   .OnComplete([this] { Landing(); });
}

void TossObject::Landing() {
    if (!inPlay) return;
    Player& target = Player::Instance();
    const float distance = platform::Distance(target.GetTransform().Position(), GetTransform().Position());
    platform::Log::Debug(platform::Format("TossObject: {} landed {:.1f} from the player", Object().Name(), distance));
    // Distance is measured at the moment of landing, so a player who has stepped 3 units or more
    // away takes nothing.
    if (canDamage && distance < kHurtDistance) target.Hit(damage);
    OnReturnedToPool.Raise();
    SetKinematic(true);
    TossObjectPresenter::Instance().ReturnToPool(*this);
    // Comes after the return, so OnEndFly listeners find a landed object already handed back; when
    // an object breaks they hear of it before the return.
    TossObjectHandler::Instance().CallbackEndFly(*this);
}

void TossObject::EndToss() {
    if (!inPlay) return;
    // A flight broken off mid-air must never land as well.
    TryStopPathMove();
    StopCheckFade();
    // Filled when a pull starts; an object that was never pulled has no rope to switch off.
    if (_magneticData)
        if (RopeView* view = _magneticData->ropeView().Get()) view->DisableRope();
    platform::Log::Debug("TossObject: " + Object().Name() + " broke");
    OnEndToss.Raise();
    TossObjectHandler::Instance().CallbackEndFly(*this);
    // The copy takes over position and rotation, so it must be made before the return below, which
    // resets the rotation to identity. If no copy is made, the object still goes back to the pool.
    if (platform::SceneObject* broken = platform::Instantiate(tossShardLogicPrefab, GetTransform().Position(),
                                                              GetTransform().Rotation())) {
        _tossShardLogic = broken->GetComponent<TossShardLogic>();
        if (_tossShardLogic) _tossShardLogic->Shatter();
    }
    SetKinematic(true);
    OnReturnedToPool.Raise();
    TossObjectPresenter::Instance().ReturnToPool(*this);
}

void TossObject::InitMagnetic(const MagneticPointData& magneticPointData) {
    OnInitMagnetic.Raise();
    TossObjectHandler::Instance().CallbackStartMagnetic(*this);
    if (_tossBehaviour) _tossBehaviour->SetMagneticPointData(magneticPointData);
}

void TossObject::Magnetic(const MagneticData& magneticData) {
    if (!Object().ActiveInHierarchy()) return;
    StartTask(MagneticLoop(magneticData));
}

// The data is taken by value because the task can outlive the caller's reference. It is also
// stored, so that EndToss can find the rope view while the pull runs.
platform::FrameTask TossObject::MagneticLoop(MagneticData magneticData) {
    _magneticData = magneticData;
    if (TossBehaviour* behaviour = _tossBehaviour.Get()) co_await behaviour->MagneticLoopBehaviour(magneticData);
}

void TossObject::MoveForward() {
    if (pathLoop) pathLoop.PlayForward();
}

void TossObject::MoveBackwards() {
    if (pathLoop) pathLoop.PlayBackward();
}

void TossObject::TryStopPathMove() {
    if (pathLoop) pathLoop.Kill();
}

// The out parameter is written in either case: with no global link point it becomes an empty
// handle and the result is false.
bool TossObject::TryGetGlobalLinkPoint(platform::Handle<LinkPoint>& linkPoint) const {
    linkPoint = globalLinkPoint;
    return static_cast<bool>(globalLinkPoint);
}

std::optional<platform::Vector3> TossObject::FlightEnd() const { return flightEnd; }

float TossObject::SecondsToLanding() const {
    if (!pathLoop.IsPlaying()) return 0;
    // A 2 second flight that has played for 1.5 seconds gives 0.5; the clamp keeps an overrun from
    // turning negative.
    return std::max(0.0f, pathLoop.Duration() - pathLoop.Elapsed());
}

void TossObject::OnCollisionBegin(const platform::Collision& collision) {
    // The rope that sticks into the object (the landing that starts the pull) is no crash.
    if (collision.object && collision.object->GetComponentInParent<Ammo>()) return;
    // The other object breaks even when this one's own crash check is off. The test against this
    // skips contacts with the object's own child colliders, and EndToss ignores an object that is
    // not in play.
    if (collision.object && collision.object->Layer() == kTossObjectLayer)
        if (auto* other = collision.object->GetComponentInParent<TossObject>(); other && other != this) other->EndToss();
    if (canCheckCollision && inPlay) {
        if (collision.object) platform::Log::Debug("TossObject: " + Object().Name() + " ran into " + collision.object->Name());
        EndToss();
    }
}

}  // namespace tethrix
