#pragma once
// Scene-wide physics settings as a component: when it becomes active it hands
// its layer matrix asset and gravity to the world's physics.

#include "platform/physics/LayerCollisionMatrix.h"
#include "platform/scene/Component.h"

#include <memory>

namespace tethrix::platform {

class PhysicsSettings : public Component {
public:
    std::shared_ptr<const LayerCollisionMatrix> layerMatrix;  ///< none keeps every pair colliding
    Vector3 gravity{0, -9.81f, 0};

protected:
    void OnEnable() override;
};

}  // namespace tethrix::platform
