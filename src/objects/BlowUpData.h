#pragma once
// One explosion as it reaches a body part.

#include "platform/math/Math.h"

namespace tethrix {

class BlowUpData {
public:
    BlowUpData(const platform::Vector3& point, float force, float radius, float damage)
        : blowUpForce(force), blowDamage(damage), blowUpPoint(point), blowUpRadius(radius) {}

    float BlowUpForce() const { return blowUpForce; }
    /// World position of the explosion's centre.
    const platform::Vector3& BlowUpPoint() const { return blowUpPoint; }
    float BlowUpRadius() const { return blowUpRadius; }
    float BlowDamage() const { return blowDamage; }

private:
    float blowUpForce;
    float blowDamage;
    platform::Vector3 blowUpPoint;
    float blowUpRadius;
};

}  // namespace tethrix
