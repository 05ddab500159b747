#pragma once
// A haptics device for tests: remembers every request in order.

#include "platform/haptics/HapticsDevice.h"

#include <vector>

namespace tethrix::platform {

class HapticsRecorder final : public HapticsDevice {
public:
    struct Entry {
        bool vibration = false;       ///< a plain vibration rather than a pattern
        HapticKind kind = HapticKind::None;
        int milliseconds = 0;         ///< vibrations only
        bool operator==(const Entry&) const = default;
    };

    void Play(HapticKind kind) override { entries.push_back({false, kind, 0}); }
    void Vibrate(int milliseconds) override { entries.push_back({true, HapticKind::None, milliseconds}); }

    const std::vector<Entry>& Entries() const { return entries; }
    void Clear() { entries.clear(); }

private:
    std::vector<Entry> entries;
};

}  // namespace tethrix::platform
