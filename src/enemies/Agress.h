#pragma once
// Base of every enemy a wave waits for: health, hits, and a death that happens
// once and is reported to the enemy's wave.

#include "enemies/IDeadable.h"
#include "platform/base/Event.h"
#include "platform/base/Handle.h"
#include "platform/scene/Component.h"

namespace tethrix::platform {
class ComponentRegistry;
}

namespace tethrix {

class AgressorWave;

class Agress : public platform::Component, public IDeadable {
public:
    platform::Event<> OnGetDamage;  ///< every accepted hit

    /// Raised once, when the enemy dies.
    platform::Event<>& OnDead() override { return onDead; }

    float Health() const { return health; }
    bool IsAgressorDead() const { return isAgressorDead; }
    platform::Handle<AgressorWave> CurrentWave() const { return currentWave; }

    /// Called once by the owning wave when it is created: remembers the wave and
    /// turns to face its stand point about the vertical axis only.
    void WaveInit(AgressorWave& wave);
    /// Turns aggressive; called when the wave becomes active. The base only
    /// writes the log line "Aggro {name}"; the enemies run it first.
    virtual void Aggro();
    /// Ignored once dead; health below 0.01 after the hit kills.
    virtual void Hit(float damage);
    /// A plain item, which a later wave shrinks away; ragdoll enemies override
    /// this to stay where they fell.
    virtual bool IsPlainItem() const { return true; }

protected:
    friend void RegisterEnemiesTypes(platform::ComponentRegistry& registry);

    /// Raises OnDead, plays a selection haptic and tells the wave; once only.
    virtual void Dead();

    float health = 200;  ///< authored per enemy
    platform::Handle<AgressorWave> currentWave;

private:
    platform::Event<> onDead;
    bool isAgressorDead = false;  ///< set at the very end of the death; later hits are ignored
};

}  // namespace tethrix
