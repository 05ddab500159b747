#pragma once
// Base of every enemy of the game: an Agress built as an active ragdoll. It
// goes limp and stands up again, dies in one of four ways (health spent, a
// second limb lost, a fall off the world, a report of the off-camera checker),
// sheds the muscles of a lost limb and lets its tug handle interrupt and
// resume its attack.

#include "bodyparts/AliveBodyPart.h"
#include "enemies/Agress.h"
#include "enemies/DamageData.h"
#include "enemies/IAggres.h"
#include "fx/IOverCam.h"
#include "platform/animation/Animator.h"
#include "platform/base/Event.h"
#include "platform/base/Handle.h"
#include "platform/math/Math.h"
#include "platform/physics/RigidBody.h"
#include "platform/ragdoll/Puppet.h"
#include "platform/tasks/FrameTask.h"

#include <functional>
#include <vector>

namespace tethrix {

class BodyPart;
class ConfigurablePoint;

class Actor : public Agress, public IAggres, public IOverCam {
public:
    platform::Event<> OnStopAttack;  ///< raised by the base StopAttack

    bool isBoss = false;  ///< authored: pulls on its body parts stop at the boss check

    /// Also wakes the puppet that rested while its wave waited.
    void Aggro() override;
    bool IsPlainItem() const override { return false; }

    /// Seconds to wait after reaching the player on foot before walking on.
    float AttackDelay() const { return attackDelay; }
    const tethrix::DamageData& DamageData() const { return _damageData; }
    const AliveBodyPart& GetAliveBodyPart() const { return _aliveBodyPart; }
    platform::Handle<platform::Animator> GetAnimator() const { return animator; }
    bool IsActorDead() const { return _isActorDead; }

    /// The puppet goes limp: the muscles stop following the animation.
    virtual void LoseControl();
    /// Follows the animation again, unless dead.
    virtual void StandUp();
    /// Stands up after `delay` seconds, unless the actor dies or is deactivated first.
    void StandUp(float delay);

    void HitLeg(bool isLeft);
    /// Counts a lost leg and switches the animation to one leg ("Legs" = 1).
    void LegDisconnect();
    void HandDisconnect(bool isLeft);
    /// Sheds a limb: its muscle and the muscles below it leave the body parts and are severed.
    void DisconnectMuscle(int muscleIndex);
    /// Tugs `rbPart` `distance` units along `direction` with the tug handle; `OnEndMove` runs when it is back.
    void ConfigurableAddForce(const platform::Vector3& direction, platform::RigidBody& rbPart, float distance,
                              std::function<void()> OnEndMove);
    bool CheckContainsBodyPart(const BodyPart& bodyPart) const;
    /// Linear drag of every attached body part.
    void SetDrag(float value);
    void ForceDead();
    void OverCamActivate() override;

protected:
    friend void RegisterEnemiesTypes(platform::ComponentRegistry& registry);

    void OnCreate() override;  // the creation step; the concrete enemies run it first
    void OnStart() override;   // an enemy whose wave has not started rests until it does
    void Dead() override;
    /// The subscriptions made at creation: the tug handle stops and asks for the attack.
    virtual void CallbacksInitialize();
    virtual void Attack() {}
    virtual void StopAttack();
    /// Turns the animated body (not the root) from where it faces now to `target` over
    /// `duration` seconds, the first step in the frame it starts.
    platform::FrameTask TurnBody(platform::Quaternion target, float duration);

    tethrix::DamageData _damageData;
    platform::Handle<ConfigurablePoint> _configurablePoint;
    float attackDelay = 1.5f;
    platform::Handle<platform::Animator> animator;  ///< the skeleton the puppet follows; receivers go on its object
    platform::Handle<platform::RigidBody> hip;      ///< its height is watched for a fall off the world
    platform::Handle<platform::Puppet> puppet;
    AliveBodyPart _aliveBodyPart;

private:
    platform::FrameTask OverWorld();
    platform::FrameTask StandUpAfter(float delay);
    void RemoveBodyPartOf(int muscleIndex);

    bool _isActorDead = false;
    bool _isAggressive = false;
    std::vector<platform::Handle<BodyPart>> _bodyParts;
    float startYPos = 0;
};

}  // namespace tethrix
