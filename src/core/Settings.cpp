/*
 * Converts the haptics switch between bool and the stored integer; a stored 2 reads as off.
 */
#include "core/Settings.h"

#include "platform/prefs/Preferences.h"

namespace tethrix {

using platform::Preferences;

bool Settings::VibrationEnabled() { return Preferences::Current().GetInt(VIBRATION, 1) == 1; }

void Settings::SetVibrationEnabled(bool value) { Preferences::Current().SetInt(VIBRATION, value ? 1 : 0); }

}  // namespace tethrix
