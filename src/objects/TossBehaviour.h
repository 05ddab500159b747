#pragma once
// What a thrown object does when a rope hooks it and when the rope pair pulls
// it. A TossObject holds exactly one behaviour on its own scene object and
// swaps it only when a throw of another kind starts (ChangeBehaviour); the
// base hooks nothing and pulls nothing.

#include "platform/base/Handle.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/tasks/FrameTask.h"
#include "rope/MagneticData.h"
#include "rope/MagneticPointData.h"

#include <optional>

namespace tethrix {

class TossObject;

class TossBehaviour : public platform::Component {
public:
    virtual void Init(TossObject& tossObject);
    /// Called just before the behaviour is replaced by one of another kind.
    virtual void Deactivate() {}
    /// A rope hooked the object at this point.
    virtual void SetMagneticPointData(const MagneticPointData& magneticPointData);
    /// The pull of a rope pair, run by the toss object as its own frame task.
    virtual platform::FrameTask MagneticLoopBehaviour(MagneticData magneticData);
    /// A throw starts: the hook of an earlier flight no longer says where this one is held.
    virtual void StartFly();

    /// World point where the rope of the current flight struck, or `whenMissing`
    /// when no rope hooked this flight (a pull forwarded by a TossObjectCollider).
    platform::Vector3 HookPoint(const platform::Vector3& whenMissing) const;

protected:
    platform::Handle<TossObject> _tossObject;
    std::optional<MagneticPointData> _magneticPointData;
};

}  // namespace tethrix
