#pragma once
// The rope tests' world: physics, a haptics recorder and the RopeLevel, stepped
// one frame so every component has started.

#include "platform/haptics/HapticsRecorder.h"
#include "platform/physics/PhysicsTestWorld.h"
#include "rope/RopeLevel.h"

#include <functional>
#include <string>

namespace tethrix::testing {

class RopeFixture : public PhysicsTestWorld {
protected:
    RopeFixture() : haptics(world.AddSubsystem<platform::HapticsRecorder>()), level(world) {
        // The role is the type's and outlives a world, as it outlives a scene load;
        // the wave controller resets it at the start of every level.
        level.controller->ClearMainRope();
        Step();
    }

    /// Nothing of the level logs a problem: every authored reference was found.
    void TearDown() override {
        for (const std::string& line : log.Problems()) ADD_FAILURE() << "logged: " << line;
    }

    Rope* Fire(const platform::Vector3& target) { return level.Fire(target); }
    /// Steps until `done` holds; false when it still does not after `maxFrames`.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 240) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    bool Land(Rope* rope, int maxFrames = 240) {
        return StepUntil([rope] { return rope->IsConnected(); }, maxFrames);
    }
    RopeController& Controller() { return *level.controller; }
    static bool Hidden(const RopeView* view) { return !view->Enabled(); }

    platform::HapticsRecorder& haptics;
    RopeLevel level;
};

}  // namespace tethrix::testing
