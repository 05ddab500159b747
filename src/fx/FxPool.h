#pragma once
// The pooled part of a particle effect: on the root of each effect template.
// Once handed out, it looks at its particle system every whole second and,
// when the system has stopped, sends its object back through Despawn. The base
// kind's Despawn does nothing, so such an effect stays out for good; each kind
// below returns itself to a fixed pool of the PoolManager.

#include "fx/IPoolable.h"
#include "platform/base/Handle.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Component.h"
#include "platform/tasks/FrameTask.h"

namespace tethrix {

class FxPool : public platform::Component, public IPoolable {
public:
    /// Returns the object to its pool; the base kind keeps it.
    virtual void Despawn() {}
    /// Starts the once-a-second stopped check.
    void OnSpawn() override;
    /// Ends the check.
    void OnDespawn() override;

    static constexpr float kCheckSeconds = 1.0f;

protected:
    void OnCreate() override;  // finds the particle system on this object

private:
    platform::FrameTask DisableCheck();

    platform::Handle<platform::ParticleSystem> particleSystem;
};

/// Dust where a rope lands.
class DustParticle : public FxPool {
public:
    void Despawn() override;
};

/// The burst where a hooked thing is torn loose.
class DisconnectParticle : public FxPool {
public:
    void Despawn() override;
};

/// The burst where a piece of armour is torn loose.
class DisconnectArmorParticle : public FxPool {
public:
    void Despawn() override;
};

/// The burst where a limb comes off.
class BodyPartDisconnectParticle : public FxPool {
public:
    void Despawn() override;
};

}  // namespace tethrix
