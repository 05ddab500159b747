#pragma once
// The headless test fixture: a world stepped at a fixed frame time, with the
// log recorded. Later engine facilities add their subsystems to `world`.

#include "platform/scene/World.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace tethrix::testing {

class TestWorld : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    TestWorld();

    /// Steps `frames` frames of kFrame.
    void Step(int frames = 1);
    /// Steps whole frames until at least `seconds` of game time passed.
    void StepSeconds(float seconds);
    float Now() const { return static_cast<float>(world.GetClock().time); }

    platform::SceneObject* Make(const std::string& name, platform::Transform* parent = nullptr) {
        return world.CreateObject(name, parent);
    }

    LogCapture log;
    platform::World world{1234};
};

}  // namespace tethrix::testing
