#pragma once
// Base of the melee enemies: a blow that hurts the player when the animated
// body faces it, and the turn of the animated body toward the player.

#include "enemies/Actor.h"
#include "platform/animation/Animator.h"
#include "platform/base/Event.h"
#include "platform/tasks/FrameTask.h"

namespace tethrix {

class StompingEnemy : public Actor {
public:
    /// An attack animation started; the float is the seconds until its blow lands.
    platform::Event<float> OnStartStomping;
    /// The enemy gave up its current kind of attack (leg lost, death, hand change).
    platform::Event<> OnDisableStomping;

    static inline const int ContinueMove = platform::Animator::StringToHash("ContinueMove");  ///< cancels the attack

    static constexpr float kBlowDamage = 35;
    /// The animated body must face the player closer than this, in degrees, for a blow to land.
    static constexpr float kBlowAngle = 20;

protected:
    /// The blow lands: hurts the player if the animated body faces it, at any distance.
    void TryAttack();
    /// Turns the animated body (not the root) toward the player over `duration` seconds.
    platform::FrameTask RotateToPlayer(float duration);
};

}  // namespace tethrix
