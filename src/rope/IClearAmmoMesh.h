#pragma once
// A hookable object that removes the rope models stuck into it later (a
// throwable object going back to its pool).

namespace tethrix::platform {
class Transform;
}

namespace tethrix {

class IClearAmmoMesh {
public:
    virtual ~IClearAmmoMesh() = default;
    /// Registers a stuck rope model; the object destroys it when it clears itself.
    virtual void AddAmmoMesh(platform::Transform& mesh) = 0;
};

}  // namespace tethrix
