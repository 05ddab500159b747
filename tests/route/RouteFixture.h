#pragma once
// A headless world with physics, navigation, preferences and a haptics
// recorder: what the route, wave and enemy components reach at run time.

#include "platform/haptics/HapticsRecorder.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/prefs/Preferences.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/physics/PhysicsTestWorld.h"

#include <functional>
#include <vector>

namespace tethrix::testing {

class RouteFixture : public PhysicsTestWorld {
protected:
    RouteFixture()
        : nav(world.AddSubsystem<platform::NavigationSystem>(world)),
          haptics(world.AddSubsystem<platform::HapticsRecorder>()) {
        world.AddSubsystem<platform::Preferences>(platform::PreferencesStore());
    }

    /// Steps frames until `done` holds; false when it did not within `seconds`.
    bool StepUntil(const std::function<bool()>& done, float seconds = 15) {
        for (float t = 0; t < seconds; t += kFrame) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    platform::NavigationSystem& nav;
    platform::HapticsRecorder& haptics;
};

/// Game times at which an event was raised.
struct Recorder {
    std::vector<float> times;
    int Count() const { return static_cast<int>(times.size()); }
};

}  // namespace tethrix::testing
