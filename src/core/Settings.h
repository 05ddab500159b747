#pragma once
// The player's settings in the preferences store, read on every access.

namespace tethrix {

class Settings {
public:
    /// Haptics on. Stored as 1 or 0 under "Vibration"; absent counts as on, and
    /// only an exact 1 reads as on. A write is not flushed: the store is written
    /// at its own time.
    static bool VibrationEnabled();
    static void SetVibrationEnabled(bool value);

private:
    static constexpr const char* VIBRATION = "Vibration";
};

}  // namespace tethrix
