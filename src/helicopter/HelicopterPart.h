#pragma once
// A hookable collider of a helicopter. It keeps where a rope hooked it and
// hands the pull to the Helicopter above it; paired with a detachable limb it
// tears the limb off and sends the helicopter flying straight ahead instead.

#include "objects/IHelicopterPart.h"
#include "platform/base/Handle.h"
#include "platform/physics/MeshCollider.h"
#include "platform/scene/Component.h"
#include "rope/IMagntetic.h"
#include "rope/IParent.h"

namespace tethrix::platform {
class ComponentRegistry;
}

namespace tethrix {

class Helicopter;

class HelicopterPart : public platform::Component, public IMagntetic, public IParent, public IHelicopterPart {
public:
    /// Pull speed and (never ending) reach given to a limb the helicopter tears off.
    static constexpr float kLimbMagneticForce = 10.0f;
    static constexpr float kLimbRopeDistance = -1.0f;

    void InitMagnetic(const MagneticPointData& magneticPointData) override;
    void Magnetic(const MagneticData& magneticData) override;
    platform::Transform* meshParent() override;

    // Authored.
    platform::Handle<platform::MeshCollider> _meshCollider;  ///< this part's collider
    platform::Handle<platform::SceneObject> _meshParent;     ///< where stuck rope ends hang

protected:
    friend void RegisterHelicopterTypes(platform::ComponentRegistry& registry);

    void OnCreate() override;

private:
    platform::Handle<Helicopter> _helicopter;
    MagneticPointData _magneticPointData;
};

}  // namespace tethrix
