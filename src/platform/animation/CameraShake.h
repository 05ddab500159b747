#pragma once
// Shakes its object (usually the camera) once: a decaying tremor added to the
// local position and rotation, taken off again when it ends. The tremor is
// added on top of whatever else moves the object meanwhile.

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

#include <array>

namespace tethrix::platform {

struct ShakePreset {
    float amplitude = 0.1f;         ///< largest position offset, units
    float rotationAmplitude = 1.0f; ///< largest rotation offset about each axis, degrees
    float frequency = 20.0f;        ///< tremors per second
    float duration = 0.3f;          ///< seconds until the object is back at rest
};

class CameraShake : public Component {
public:
    ShakePreset preset;

    /// Shakes once with `preset`; a shake under way starts over.
    void Shake() { Shake(preset); }
    void Shake(const ShakePreset& shake);
    bool IsShaking() const { return shaking_; }

protected:
    void OnFrame() override;
    void OnDisable() override;

private:
    void SetOffset(const Vector3& position, const Quaternion& rotation);

    ShakePreset active_;
    float elapsed_ = 0;
    bool shaking_ = false;
    std::array<float, 6> phases_{};  ///< radians, one per position and rotation axis
    Vector3 appliedPosition_{0, 0, 0};
    Quaternion appliedRotation_{1, 0, 0, 0};
};

}  // namespace tethrix::platform
