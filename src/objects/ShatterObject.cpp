/*
 * Handles both a whole mesh waiting to be cut and the pieces that come out of it, told apart by
 * the shatter tool's generation. The whole mesh only acts when Shatter is called; a piece acts on
 * creation, pushing itself off and watching its own height.
 */
#include "objects/ShatterObject.h"

#include "fx/FogPlaneController.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"

namespace tethrix {

namespace {

// A piece's push: each world axis drawn on its own, in N·s.
constexpr float kPushMin = 2;
constexpr float kPushMax = 4;

}  // namespace

void ShatterObject::OnCreate() {
    if (_rigidbody) _rigidbody->interpolation = platform::RigidbodyInterpolation::Interpolate;
    if (!shatterTool || shatterTool->generation < 2) return;
    if (_rigidbody) {
        const float x = platform::Random::Range(kPushMin, kPushMax);
        const float y = platform::Random::Range(kPushMin, kPushMax);
        // Only z is scaled: a multiplier of 3 turns the range 2..4 into 6..12.
        const float z = platform::Random::Range(kPushMin, kPushMax) * additionForceMultiply;
        _rigidbody->AddForce({x, y, z}, platform::ForceMode::Impulse);
    }
    // Recorded before the check starts, since KillFloor works from it.
    startYPosition = GetTransform().Position().y;
    StartTask(CheckFallOut());
}

void ShatterObject::Shatter() { StartTask(ShatterNextFrame()); }

platform::FrameTask ShatterObject::ShatterNextFrame() {
    co_await platform::NextFrame{};
    platform::Shatterable* tool = shatterTool.Get();
    if (!tool) co_return;
    tool->GetTransform().SetParent(nullptr, true);
    const platform::SceneObject* point = shatterPoint.Get();
    tool->Shatter(point ? point->GetTransform().Position() : tool->GetTransform().Position());
}

platform::FrameTask ShatterObject::CheckFallOut() {
    platform::WaitSeconds wait{kFallCheckInterval};  // made once, reused for every wait
    while (true) {
        co_await wait;
        // With no fog plane, a piece made at height 10 is removed once it is below -40.
        if (GetTransform().Position().y < FogPlaneController::Instance().KillFloor(startYPosition)) {
            GetWorld().Destroy(&Object());
            co_return;
        }
    }
}

}  // namespace tethrix
