#pragma once
// One rope pulling at a part, as MagneticCalculator averages them.

#include "platform/base/Handle.h"
#include "platform/math/Math.h"
#include "platform/scene/SceneObject.h"

namespace tethrix {

class RopeView;
using RopeViewHandle = platform::Handle<RopeView>;

class MagneticVectorData {
public:
    MagneticVectorData(RopeViewHandle ropeView, platform::Transform& toMagneticObject,
                       const platform::Vector3& contactPoint)
        : _ropeView(ropeView), _toMagneticObject(&toMagneticObject.Object()), _contactPoint(contactPoint) {}

    const RopeViewHandle& RopeView() const { return _ropeView; }
    /// The target the part is pulled to; null once it is gone.
    platform::Transform* ToMagneticObject() const {
        return _toMagneticObject ? &_toMagneticObject->GetTransform() : nullptr;
    }
    const platform::Vector3& ContactPoint() const { return _contactPoint; }

private:
    RopeViewHandle _ropeView;
    platform::Handle<platform::SceneObject> _toMagneticObject;
    platform::Vector3 _contactPoint{0, 0, 0};
};

}  // namespace tethrix
