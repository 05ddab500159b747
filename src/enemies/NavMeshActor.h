#pragma once
// Walks an enemy to the player over the navigation mesh while its puppet is
// alive; on arrival it says the enemy may attack, waits the enemy's attack
// delay and walks on. Optional: an enemy walks only if the level binds
// Aggro or TryEnableAgent.

#include "platform/animation/Animator.h"
#include "platform/base/Event.h"
#include "platform/base/Handle.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/ragdoll/Puppet.h"
#include "platform/scene/Component.h"
#include "platform/tasks/FrameTask.h"

namespace tethrix {

class Enemy;

class NavMeshActor : public platform::Component {
public:
    static inline const int ForwardHash = platform::Animator::StringToHash("Forward");
    /// Left to walk, beyond the agent's stopping distance, that counts as arrived.
    static constexpr float kArrivalDistance = 0.2f;
    /// "Forward" per unit/s of the agent's speed.
    static constexpr float kForwardPerSpeed = 0.8f;

    platform::Event<> OnCanAttack;  ///< each time the enemy has reached the player and may attack

    bool noAgro = false;  ///< this enemy never walks
    platform::Handle<platform::Puppet> puppet;
    platform::Handle<platform::NavMeshAgent> agent;
    platform::Handle<platform::Animator> animator;

    void Aggro();
    void TryEnableAgent();
    void TryDisableAgent();

    bool IsWalking() const { return aggroLoop.IsRunning(); }

protected:
    void OnCreate() override;

private:
    platform::FrameTask Walk();
    platform::FrameTask AttackDelay();
    void SetForward(float value);
    void SetAgentEnabled(bool value);

    platform::Handle<platform::SceneObject> target;  ///< the player's AiPoint
    platform::Handle<Enemy> enemy;
    platform::TaskHandle aggroLoop;
    bool enabled = false;
    bool canAttack = true;
};

}  // namespace tethrix
