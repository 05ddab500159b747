#pragma once
// The blow of a thrown object, an explosive or a helicopter on what it struck.
// Immutable: every sender builds a new one, the receivers only read it.

#include "platform/base/Handle.h"
#include "platform/math/Math.h"

namespace tethrix {

class TossObject;

class TossDamageData {
public:
    TossDamageData(const platform::Vector3& direction, platform::Handle<tethrix::TossObject> tossObject, float force)
        : _direction(direction), _tossObject(tossObject), _force(force) {}

    /// Not normalised: senders pass the offset from the striker to what it struck.
    const platform::Vector3& Direction() const { return _direction; }
    /// Strength of the push the receiver applies along Direction().
    float Force() const { return _force; }
    /// The thrown object that struck; empty for explosions and helicopters.
    const platform::Handle<tethrix::TossObject>& TossObject() const { return _tossObject; }

private:
    platform::Vector3 _direction;
    platform::Handle<tethrix::TossObject> _tossObject;
    float _force;
};

}  // namespace tethrix
