#pragma once
// Where a rope stuck into a pullable thing: the object it hit and the rope's
// position at impact relative to that object. The offset is a world-space
// vector fixed at impact; it does not turn with the object.

#include "platform/base/Handle.h"
#include "platform/math/Math.h"
#include "platform/scene/SceneObject.h"

namespace tethrix {

class MagneticPointData {
public:
    MagneticPointData() = default;
    MagneticPointData(platform::Transform& transform, const platform::Vector3& offset)
        : _transform(&transform.Object()), _offset(offset) {}

    /// The transform of the object the rope hit; null once that object is gone.
    platform::Transform* Transform() const { return _transform ? &_transform->GetTransform() : nullptr; }
    /// World units: the rope's world position at impact minus Transform()'s.
    const platform::Vector3& Offset() const { return _offset; }
    /// The hooked point now: Transform()'s position plus the offset, or `whenGone`
    /// when nothing was hooked or the hooked object is gone.
    platform::Vector3 Point(const platform::Vector3& whenGone) const {
        const platform::Transform* hooked = Transform();
        return hooked ? hooked->Position() + _offset : whenGone;
    }

private:
    platform::Handle<platform::SceneObject> _transform;
    platform::Vector3 _offset{0, 0, 0};
};

}  // namespace tethrix
