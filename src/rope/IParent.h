#pragma once
// A hookable part that names where a stuck rope model should hang (a head body
// part, a helicopter part).

namespace tethrix::platform {
class Transform;
}

namespace tethrix {

class IParent {
public:
    virtual ~IParent() = default;
    /// The transform a stuck rope model is re-parented under; null when there is none.
    virtual platform::Transform* meshParent() = 0;
};

}  // namespace tethrix
