#pragma once
// A pullable thing for the rope tests: it records what the ropes tell it and,
// when pulled, flies its rigid body toward the other rope's attachment at a
// fixed speed, hiding the pair's view once it is there.

#include "platform/math/Math.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Component.h"
#include "rope/IMagntetic.h"
#include "rope/RopeController.h"
#include "rope/RopeView.h"

#include <string>
#include <vector>

namespace tethrix::testing {

class TestPullable : public platform::Component, public IMagntetic {
public:
    void InitMagnetic(const MagneticPointData& magneticPointData) override {
        hooks.push_back(magneticPointData);
        // What a route point looks at before it pulls the player.
        trailRopeInHandAtHook.push_back(RopeController::Instance().IsTrailRopeInHand() ? 1 : 0);
        calls.push_back("InitMagnetic");
    }
    void Magnetic(const MagneticData& magneticData) override {
        pulls.push_back(magneticData);
        calls.push_back("Magnetic");
        if (journal) journal->push_back(Object().Name());
        pullLoop = StartTask(Pull(magneticData));
    }

    float speed = 20;          ///< units per second
    float arriveDistance = 0.6f;

    std::vector<MagneticPointData> hooks;
    std::vector<MagneticData> pulls;
    std::vector<std::string> calls;
    std::vector<int> trailRopeInHandAtHook;
    std::vector<std::string>* journal = nullptr;  ///< shared by several things: who was pulled first
    bool arrived = false;

private:
    platform::FrameTask Pull(MagneticData data) {
        platform::RigidBody* body = GetComponent<platform::RigidBody>();
        while (body) {
            platform::Transform* to = data.to();
            if (!to) break;
            const platform::Vector3 delta = to->Position() - GetTransform().Position();
            if (platform::Length(delta) <= arriveDistance) {
                arrived = true;
                break;
            }
            body->SetVelocity(platform::Normalize(delta) * speed);
            co_await platform::NextFrame{};
        }
        if (body) body->SetVelocity(platform::Vector3{0, 0, 0});
        if (RopeView* view = data.ropeView().Get()) view->DisableRope();
    }

    platform::TaskHandle pullLoop;
};

}  // namespace tethrix::testing
