/*
 * Saves the world's preferences when a scene unloads and on destruction, and finds the store that
 * callers should use.
 */
#include "platform/prefs/Preferences.h"

#include "platform/log/Log.h"

namespace tethrix::platform {

Preferences::~Preferences() { store_.Flush(); }

void Preferences::SceneUnloading() { store_.Flush(); }

PreferencesStore& Preferences::Current() {
    if (World::HasCurrent())
        if (auto* prefs = World::Current().GetSubsystem<Preferences>()) return prefs->Store();
    // Shared by all such callers, so a value set here can be read back later.
    static PreferencesStore fallback;
    static bool warned = false;
    if (!warned) {
        warned = true;
        Log::Warning("preferences: the world has no preferences store; values are kept in memory only");
    }
    return fallback;
}

}  // namespace tethrix::platform
