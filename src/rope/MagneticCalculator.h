#pragma once
// Averages several ropes pulling at one rigid body: the mean direction toward
// their targets and the mean target point. A rope whose target has moved more
// than 10 units from the body's centre of mass is dropped and its view hidden.

#include "platform/base/Handle.h"
#include "platform/math/Math.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Component.h"
#include "rope/MagneticVectorData.h"

#include <vector>

namespace tethrix {

class MagneticCalculator : public platform::Component {
public:
    void Init(platform::RigidBody& rigidbodyPart) { _rigidbodyPart = &rigidbodyPart; }
    void Add(MagneticVectorData data);
    void ClearAll();
    /// Number of Add calls since the last ClearAll.
    int GetVectorCount() const { return vectorCount; }
    /// Recomputes MagneticVectorNormalize and MagneticPoint from the ropes in the list.
    void CalculateMagneticVector();

    /// Unit mean direction from the body's centre of mass toward the targets (zero with none).
    const platform::Vector3& MagneticVectorNormalize() const { return magneticVectorNormalize; }
    /// Mean target position (zero with none).
    const platform::Vector3& MagneticPoint() const { return magneticPoint; }

    /// A target farther than this from the body's centre of mass lets go, in world units.
    static constexpr float kMaxReach = 10.0f;

private:
    std::vector<MagneticVectorData> magneticVectors;
    platform::Handle<platform::RigidBody> _rigidbodyPart;
    platform::Vector3 magneticVectorNormalize{0, 0, 0};
    platform::Vector3 magneticPoint{0, 0, 0};
    int vectorCount = 0;
};

}  // namespace tethrix
