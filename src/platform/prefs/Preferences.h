#pragma once
// The world's preferences store as an engine subsystem: written when a scene
// is about to be replaced and when the world ends. Game code reaches it
// through Preferences::Current().

#include "platform/prefs/PreferencesStore.h"
#include "platform/scene/World.h"

namespace tethrix::platform {

class Preferences final : public Subsystem {
public:
    explicit Preferences(PreferencesStore store) : store_(std::move(store)) {}
    ~Preferences() override;

    PreferencesStore& Store() { return store_; }

    /// The current world's store. A world without this subsystem gets a
    /// process-wide in-memory store (with one warning): nothing is saved then.
    static PreferencesStore& Current();

    void SceneUnloading() override;

private:
    PreferencesStore store_;
};

}  // namespace tethrix::platform
