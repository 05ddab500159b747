#pragma once
// A hovering helicopter the player can hook through its HelicopterPart
// colliders. It bobs in place with spinning rotors until a rope pair pulls it:
// paired with a detachable limb it tears the limb off and flies straight ahead
// (dragging the limb after it); paired with anything else it drops its rotors,
// is steered into the other hooked thing and breaks apart in an explosion.

#include "objects/InteractiveObject.h"
#include "platform/base/Handle.h"
#include "platform/content/TemplateRef.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Transform.h"
#include "platform/tasks/FrameTask.h"
#include "platform/tween/TweenHandle.h"
#include "rope/MagneticData.h"
#include "rope/MagneticPointData.h"

#include <vector>

namespace tethrix::platform {
class ComponentRegistry;
}

namespace tethrix {

class Rotator;
class TossShardLogic;

class Helicopter : public InteractiveObject {
public:
    /// Speed of a pull toward the other hooked thing, units per second.
    static constexpr float kMagneticSpeed = 15.0f;
    /// Seconds into a pull before arrival is tested.
    static constexpr float kArrivalGrace = 0.2f;
    /// A pull has arrived once the helicopter is this close to the target's bounds.
    static constexpr float kArrivalDistance = 3.0f;
    /// Force of the blow on what the helicopter strikes.
    static constexpr float kStrikeForce = 4000.0f;
    /// Seconds of the straight flight before the helicopter, far off by then,
    /// breaks apart and lets go of the limb it drags.
    static constexpr float kFlyAwaySeconds = 4.0f;
    /// Seconds of one bob, up or down.
    static constexpr float kBobSeconds = 3.0f;

    /// Ends the bobbing, stops the rotors, arms collisions and lets physics move the body.
    void PrepareToMagnetic();
    /// Starts the straight flight ahead at flySpeed.
    void MoveForward();
    /// Pulls the helicopter from hook point `hook` into what `magneticData` describes.
    void Magnetic(const MagneticPointData& hook, const MagneticData& magneticData);
    /// Breaks into the broken copy with an explosion; the helicopter is deactivated.
    void EndToss();

    bool IsFlyingForward() const { return moveForwardLoop.IsRunning(); }
    bool IsPulled() const { return magneticLoop.IsRunning(); }
    bool CanCheckCollision() const { return canCheckCollision; }

    // Authored.
    platform::Handle<platform::SceneObject> helicopterBody;  ///< the visible body that bobs
    float wiggleHeight = 0.5f;                                ///< half the height of the bob
    platform::Handle<platform::ParticleSystem> blowParticle;  ///< explosion; a child until it plays
    platform::TemplateRef tossShardLogicPrefab;               ///< the broken helicopter
    float flySpeed = 10.0f;                                   ///< units per second of the straight flight

protected:
    friend void RegisterHelicopterTypes(platform::ComponentRegistry& registry);

    void OnCreate() override;
    void OnCollisionBegin(const platform::Collision& collision) override;

private:
    platform::FrameTask MoveForwardLoop();
    platform::FrameTask MagneticLoop(MagneticPointData hook, MagneticData magneticData);
    void StartBobbing();

    platform::Handle<TossShardLogic> _tossShardLogic;
    std::vector<platform::Handle<Rotator>> _rotators;
    platform::Handle<platform::RigidBody> _rigidbody;
    platform::SequenceHandle _sequence;
    platform::TaskHandle moveForwardLoop;
    platform::TaskHandle magneticLoop;
    bool canCheckCollision = false;
};

}  // namespace tethrix
