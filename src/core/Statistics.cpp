/*
 * Maps each progress value to one integer key of the current preferences store. Getters supply the
 * default for a missing key, and the setters share one helper so that none can skip the flush.
 */
#include "core/Statistics.h"

#include "core/Constants.h"
#include "platform/prefs/Preferences.h"

namespace tethrix {

using Keys = Constants::PlayerPrefsKeyNames;
using platform::Preferences;

namespace {

// Set comes before flush so that the new value is part of what is written out.
void WriteAndFlush(std::string_view key, int value) {
    platform::PreferencesStore& store = Preferences::Current();
    store.SetInt(key, value);
    store.Flush();
}

}  // namespace

// Defaults to 1 because it counts from one; the template index below starts at 0.
int Statistics::PlayerLevel() { return Preferences::Current().GetInt(Keys::PLAYER_LEVEL, 1); }

void Statistics::SetPlayerLevel(int value) { WriteAndFlush(Keys::PLAYER_LEVEL, value); }

int Statistics::CurrentLevelNumber() { return Preferences::Current().GetInt(Keys::CURRENT_LEVEL_NUMBER, 0); }

void Statistics::SetCurrentLevelNumber(int value) { WriteAndFlush(Keys::CURRENT_LEVEL_NUMBER, value); }

bool Statistics::AllLevelsCompleted() { return Preferences::Current().GetInt(Keys::ALL_LEVELS_COMPLETED, 0) == 1; }

void Statistics::SetAllLevelsCompleted(bool value) { WriteAndFlush(Keys::ALL_LEVELS_COMPLETED, value ? 1 : 0); }

}  // namespace tethrix
