#pragma once
// On a child collider of a thrown object: forwards pulls to the object (not
// hooks, so the object pulls itself by its own centre, see TossBehaviour).

#include "platform/base/Handle.h"
#include "platform/scene/Component.h"
#include "rope/IMagntetic.h"

namespace tethrix {

class TossObject;

class TossObjectCollider : public platform::Component, public IMagntetic {
public:
    void InitMagnetic(const MagneticPointData&) override {}
    void Magnetic(const MagneticData& magneticData) override;

protected:
    void OnCreate() override;  // finds the nearest TossObject on this object or above

private:
    platform::Handle<TossObject> _tossObject;
};

}  // namespace tethrix
