#pragma once
// One helicopter of the squadron that ends a boss level. Activated with a
// target on the boss, it flies up to it and hovers (OnWaitForAttack); once
// ordered to attack it dives at the target, and the first thing it hits makes
// it strike the target, break apart and explode (OnBlowUp). It cannot be hooked.

#include "platform/base/Event.h"
#include "platform/base/Handle.h"
#include "platform/content/TemplateRef.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Component.h"
#include "platform/tasks/FrameTask.h"

namespace tethrix::platform {
class ComponentRegistry;
}

namespace tethrix {

class TossShardLogic;

class BossHelicopter : public platform::Component {
public:
    /// Units per second of the approach; also how fast it turns toward its heading.
    static constexpr float kApproachSpeed = 10.0f;
    /// It has arrived once this close to its target's bounds.
    static constexpr float kArrivalDistance = 4.0f;
    /// Impulse of the dive, and seconds of the turn toward the target as it starts.
    static constexpr float kDiveImpulse = 20.0f;
    static constexpr float kDiveTurnSeconds = 0.5f;
    /// Force of the blow on the target, along the target's backward direction.
    static constexpr float kStrikeForce = 2000.0f;
    /// A dive that has hit nothing after this many seconds crashes where it is,
    /// so a boss level always ends.
    static constexpr float kDiveSeconds = 3.0f;

    platform::Event<> OnWaitForAttack;  ///< reached its target; waits for the order to dive
    platform::Event<> OnBlowUp;         ///< crashed and exploded

    /// Starts the approach to `target`.
    void Activate(platform::Handle<platform::RigidBody> target);
    /// The order to dive.
    void ContinueAttack() { continueMove = true; }
    /// Breaks into the broken copy with an explosion; the helicopter is deactivated.
    void EndToss();

    bool IsDiving() const { return diving; }

    // Authored.
    platform::TemplateRef tossShardLogicPrefab;               ///< the broken helicopter
    platform::Handle<platform::ParticleSystem> blowParticle;  ///< explosion; a child until it plays

protected:
    friend void RegisterHelicopterTypes(platform::ComponentRegistry& registry);

    void OnCreate() override;
    void OnCollisionBegin(const platform::Collision& collision) override;

private:
    platform::FrameTask Approach();
    platform::FrameTask Attack();
    /// Strikes the target when it can take the blow, then breaks and raises OnBlowUp.
    void Crash();

    platform::Handle<platform::RigidBody> _rigidbody;
    platform::Handle<TossShardLogic> _tossShardLogic;
    platform::Handle<platform::RigidBody> _targetMove;
    bool continueMove = false;
    bool diving = false;
};

}  // namespace tethrix
