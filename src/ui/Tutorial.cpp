/*
 * Subscribes Save to the load system's OnStartCalculateNextLevel event when enabled, and wraps key
 * checks and writes on the preferences.
 */
#include "ui/Tutorial.h"

#include "flow/LoadSystem.h"
#include "platform/prefs/Preferences.h"

namespace tethrix {

void Tutorial::OnCreate() { TryInit(); }

void Tutorial::TryInit() {
    enable = LoadData();
    platform::Event<>& advance = LoadSystem::Instance().OnStartCalculateNextLevel;
    // Removed before it is added, so calling TryInit again leaves one subscription rather than
    // two.
    advance.Remove(this, &Tutorial::Save);
    if (enable) advance.Add(this, &Tutorial::Save);
}

bool Tutorial::LoadData() {
    enable = true;
    return true;
}

bool Tutorial::IsKeyAbsent(const char* key) { return !platform::Preferences::Current().HasKey(key); }

void Tutorial::StoreKey(const char* key, const char* value) { platform::Preferences::Current().SetString(key, value); }

}  // namespace tethrix
