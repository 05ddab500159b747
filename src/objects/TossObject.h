#pragma once
// A thrown object (a crate, a barrel): handed out by the TossObjectPresenter's
// pool, held by a ranged enemy, thrown along a curved path at the player's aim
// point. A landing within 3 units of the player hurts it; any landing sends
// the object back to the pool. While it flies a rope can hook it; what the
// hook and the pull of the rope pair do is its behaviour's business
// (TossBehaviour): an ordinary throw is pulled into the other hooked thing and
// breaks there, leaving a broken copy (tossShardLogicPrefab) in the scene.
//
// Each hand-out ends exactly once, by a landing or by a break, whichever comes
// first: a broken object's flight no longer lands, and two pulled objects that
// touch break each other once each.

#include "core/GameConfig.h"
#include "fx/IOverCam.h"
#include "objects/InteractiveObject.h"
#include "objects/TossBehaviour.h"
#include "platform/base/Event.h"
#include "platform/base/Handle.h"
#include "platform/content/TemplateRef.h"
#include "platform/math/Math.h"
#include "platform/physics/RigidBody.h"
#include "platform/tasks/FrameTask.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenHandle.h"
#include "player/AmmoCleaner.h"
#include "rope/IClearAmmoMesh.h"
#include "rope/IMagntetic.h"
#include "rope/MagneticData.h"

#include <array>
#include <typeinfo>
#include <memory>
#include <optional>

namespace tethrix {

class LinkPoint;
class TossShardLogic;

class TossObject : public InteractiveObject, public IMagntetic, public IOverCam, public IClearAmmoMesh {
public:
    platform::Event<> OnEndToss;                           ///< the object broke
    platform::Event<platform::Handle<TossObject>> OnStartFly;  ///< a throw starts
    platform::Event<> OnInitMagnetic;                      ///< a rope hooked the object
    platform::Event<> OnReturnedToPool;                    ///< just before it goes back, on landing and on breaking

    /// Units from the player within which a landing hurts (strictly nearer).
    static constexpr float kHurtDistance = 3;
    /// The path rises this far above its start and passes this far above the midpoint.
    static constexpr float kPathRise = 0.8f;

    // Authored.
    platform::TemplateRef tossShardLogicPrefab;  ///< the broken version, left where the object breaks
    std::shared_ptr<const GameConfig> _gameConfig;
    float damage = 35;  ///< done to the player by a landing close by

    /// Throws the object from `startFlyPoint` to one unit beyond `target` (along the
    /// player's facing), at the boss speed and with the boss's behaviour for `bossToss`.
    void Fly(const platform::Vector3& startFlyPoint, const platform::Vector3& target, bool bossToss);
    /// Raises OnInitMagnetic, tells the handler and hands the hook to the behaviour.
    void InitMagnetic(const MagneticPointData& magneticPointData) override;
    /// Runs the behaviour's pull as a frame task of this object; ignored once back in the pool.
    void Magnetic(const MagneticData& magneticData) override;
    /// Breaks the object: a broken copy stays, the object goes back to its pool.
    /// Nothing happens when this hand-out has already ended.
    void EndToss();

    /// Keeps the behaviour when it is of kind T, else replaces it by a new T.
    template <class T>
    void ChangeBehaviour();

    /// Plays the flight forwards / backwards from where it is (a boss-thrown object that carries the player).
    void MoveForward();
    void MoveBackwards();
    /// Kills the flight without its landing.
    void TryStopPathMove();
    void SetEnableCheckCollision() { canCheckCollision = true; }
    void SetGlobalLinkPoint(platform::Handle<LinkPoint> linkPoint) { globalLinkPoint = linkPoint; }
    bool TryGetGlobalLinkPoint(platform::Handle<LinkPoint>& linkPoint) const;

    void OverCamActivate() override {}
    AmmoCleaner& ammoCleaner() { return _ammoCleaner; }
    void AddAmmoMesh(platform::Transform& mesh) override { _ammoCleaner.AddAmmoMesh(mesh); }
    void ClearAmmoMesh() { _ammoCleaner.Clear(); }

    /// Called by the pool: the object is handed out (kinematic, collider off: a thrower
    /// holds it, and it must not shove the thrower's own limbs) / taken back.
    void BeginHandOut();
    void EndHandOut() { inPlay = false; }
    /// Handed out and neither landed nor broken since.
    bool IsInPlay() const { return inPlay; }
    /// The flight tween runs (forwards or backwards).
    bool IsFlying() const { return pathLoop.IsPlaying(); }
    bool CanDamage() const { return canDamage; }
    bool CanCheckCollision() const { return canCheckCollision; }
    float Speed() const { return speed; }
    /// Where the current flight ends, if a throw has started.
    std::optional<platform::Vector3> FlightEnd() const;
    /// Seconds of the flight still to play forwards; 0 when not flying.
    float SecondsToLanding() const;
    TossBehaviour* Behaviour() const { return _tossBehaviour.Get(); }
    platform::RigidBody* Body() const { return _rigidbody.Get(); }
    TossShardLogic* LastShards() const { return _tossShardLogic.Get(); }
    const std::optional<MagneticData>& LastMagneticData() const { return _magneticData; }

    /// The six waypoints of a flight from `start` to `end`, in the tween library's order.
    static std::array<platform::Vector3, 6> FlightPath(const platform::Vector3& start, const platform::Vector3& end);

protected:
    void OnCreate() override;   // also subscribes to the next wave and sets the default behaviour
    void OnStart() override;    // kinematic, collider off: it starts in a thrower's hand
    void OnDisable() override;  // clears the stuck rope models; collisions break it no more
    void OnCollisionBegin(const platform::Collision& collision) override;

private:
    void Landing();
    platform::FrameTask MagneticLoop(MagneticData magneticData);
    void SetKinematic(bool value);

    AmmoCleaner _ammoCleaner;
    float speed = 0;
    platform::Handle<TossBehaviour> _tossBehaviour;
    platform::Handle<TossShardLogic> _tossShardLogic;
    platform::Handle<platform::RigidBody> _rigidbody;
    platform::Handle<LinkPoint> globalLinkPoint;
    platform::TweenHandle pathLoop;
    bool canDamage = true;
    std::optional<MagneticData> _magneticData;
    bool canCheckCollision = false;
    bool inPlay = false;
    std::optional<platform::Vector3> flightEnd;
};

template <class T>
void TossObject::ChangeBehaviour() {
    if (TossBehaviour* current = _tossBehaviour.Get(); current && typeid(*current) != typeid(T)) {
        current->Deactivate();
        GetWorld().Destroy(current);
        _tossBehaviour.Reset();
    }
    if (!_tossBehaviour) {
        T* behaviour = Object().AddComponent<T>();
        behaviour->Init(*this);
        _tossBehaviour = behaviour;
    }
}

}  // namespace tethrix
