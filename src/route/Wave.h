#pragma once
// One stop of the level's route: a stand point and a rule for when the wave is
// done. Waves sit under the WaveController's object, in route order.

#include "platform/base/Event.h"
#include "platform/base/Handle.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace tethrix {

class Wave : public platform::Component {
public:
    platform::Event<> OnActiveWave;  ///< the player has arrived (or the level starts here)

    platform::Handle<platform::SceneObject> WavePoint() const { return wavePoint; }
    /// The wave is done (whatever the name suggests).
    bool AlreadyActivated() const { return alreadyActivated; }
    bool IsDespawned() const { return isDespawned; }

    /// Clears what is left of this wave; may run once per later activation.
    virtual void TryDespawnWaveItems();
    /// Does nothing.
    virtual void EditorSkip() {}
    /// Clears the leftovers of every earlier wave, then raises OnActiveWave.
    virtual void ActiveWave();

    platform::Handle<platform::SceneObject> wavePoint;  ///< authored: the stand point

protected:
    bool alreadyActivated = false;
    bool isDespawned = false;
};

}  // namespace tethrix
