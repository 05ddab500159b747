#pragma once
// Spins its object at a constant rate about the object's own axes.

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace tethrix {

class Rotator : public platform::Component {
public:
    platform::Vector3 angle{0, 0, 0};  ///< authored: degrees per second about x, y and z

protected:
    void OnFrame() override;
};

}  // namespace tethrix
