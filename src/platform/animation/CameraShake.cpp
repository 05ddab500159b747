/*
 * Runs a timed shake by swapping one offset for the next on the object's local transform. Shake
 * sets the clock and phases, OnFrame works out each frame's offset, and every change goes through
 * SetOffset, which remembers what it applied.
 */
#include "platform/animation/CameraShake.h"

#include "platform/scene/World.h"

#include <cmath>
#include <random>

namespace tethrix::platform {

void CameraShake::Shake(const ShakePreset& shake) {
    active_ = shake;
    elapsed_ = 0;
    shaking_ = active_.duration > 0.0f;
    std::uniform_real_distribution<float> phase(0.0f, 2.0f * kPi);
    for (float& p : phases_) p = phase(GetWorld().Rng());
    // A zero or negative duration ends a shake under way, so its offset is removed here; OnFrame
    // would return early.
    if (!shaking_) SetOffset(vec::Zero, kIdentity);
}

void CameraShake::OnFrame() {
    if (!shaking_) return;
    elapsed_ += GetWorld().GetClock().deltaTime;
    // Leaving here also keeps fade above zero below.
    if (elapsed_ >= active_.duration) {
        shaking_ = false;
        SetOffset(vec::Zero, kIdentity);
        return;
    }
    // Two incommensurate sines per axis read as a tremor rather than a wobble;
    // the weights keep each axis within -1..1. The square fades it out smoothly.
    const float fade = 1.0f - elapsed_ / active_.duration;
    // Halfway through, fade is 0.5 and the envelope 0.25, so an amplitude of 0.1 allows at most
    // 0.025 units.
    const float envelope = fade * fade;
    const float w = 2.0f * kPi * active_.frequency * elapsed_;
    auto axis = [&](int i) { return 0.6f * std::sin(w + phases_[i]) + 0.4f * std::sin(1.73f * w + 2.0f * phases_[i]); };
    Vector3 position = Vector3{axis(0), axis(1), axis(2)} * (active_.amplitude * envelope);
    Vector3 degrees = Vector3{axis(3), axis(4), axis(5)} * (active_.rotationAmplitude * envelope);
    SetOffset(position, Euler(degrees));
}

void CameraShake::OnDisable() {
    shaking_ = false;
    SetOffset(vec::Zero, kIdentity);
}

void CameraShake::SetOffset(const Vector3& position, const Quaternion& rotation) {
    Transform& t = GetTransform();
    t.SetLocalPosition(t.LocalPosition() - appliedPosition_ + position);
    // The old offset was multiplied on the right, so its inverse must come directly before the new
    // one to cancel it.
    t.SetLocalRotation(Normalize(t.LocalRotation() * Inverse(appliedRotation_) * rotation));
    appliedPosition_ = position;
    appliedRotation_ = rotation;
}

}  // namespace tethrix::platform
