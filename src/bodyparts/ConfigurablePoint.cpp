#include "bodyparts/ConfigurablePoint.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

#include <utility>

namespace tethrix {

void ConfigurablePoint::OnCreate() {
    _configurableJoint = GetComponent<platform::ConfigurableJoint>();
    _rigidbody = GetComponent<platform::RigidBody>();
}

// The tug stops with the handle and the joint keeps its part until the next
// tug, but the puppet is not left loose.
void ConfigurablePoint::OnDisable() { GiveBackPin(); }

void ConfigurablePoint::ConfigurableAddForce(const platform::Vector3& direction, platform::RigidBody& rbPart,
                                             float distance, std::function<void()> OnEndMoveCallback) {
    if (!_configurableJoint || !_rigidbody) return;  // a handle authored without its joint or body cannot tug
    if (addForceLoop) {
        Release();
        OnEndMove.Raise();
        StopTask(addForceLoop);
        addForceLoop.Reset();
    }
    OnStartMove.Raise();
    // The task always waits at least a frame before its end clears the handle.
    addForceLoop = StartTask(AddForce(direction, platform::Handle<platform::RigidBody>(&rbPart), distance,
                                      std::move(OnEndMoveCallback)));
}

void ConfigurablePoint::Release() {
    if (_configurableJoint) _configurableJoint->SetConnectedBody(nullptr);
    GiveBackPin();
}

void ConfigurablePoint::GiveBackPin() {
    if (tuggedPuppet) tuggedPuppet->pinWeight = heldPinWeight;
    tuggedPuppet.Reset();
}

platform::FrameTask ConfigurablePoint::AddForce(platform::Vector3 direction,
                                                platform::Handle<platform::RigidBody> rbPart, float distance,
                                                std::function<void()> callback) {
    const platform::Vector3 start = rbPart->GetTransform().Position();
    GetTransform().SetPosition(start);
    _configurableJoint->SetConnectedBody(rbPart.Get());
    tuggedPuppet = rbPart->GetComponentInParent<platform::Puppet>();
    if (tuggedPuppet) {
        heldPinWeight = tuggedPuppet->pinWeight;
        tuggedPuppet->pinWeight = tugPinWeight;
    }
    co_await MoveToPoint(kOutSeconds, start + direction * distance, rbPart);
    co_await MoveToPoint(kBackSeconds, start, rbPart);
    if (callback) callback();
    OnEndMove.Raise();
    Release();
    addForceLoop.Reset();
}

platform::FrameTask ConfigurablePoint::MoveToPoint(float duration, platform::Vector3 point,
                                                   platform::Handle<platform::RigidBody> rbPart) {
    // The move starts where the part is now: the return leg starts where the part was dragged to.
    const platform::Vector3 from = rbPart ? rbPart->GetTransform().Position() : GetTransform().Position();
    float elapsed = 0;
    while (true) {
        elapsed += GetWorld().GetClock().deltaTime;
        const float t = elapsed / duration;
        if (_rigidbody) _rigidbody->MovePosition(platform::Lerp(from, point, t));
        if (t > 1) co_return;
        co_await platform::NextFrame{};
    }
}

}  // namespace tethrix
