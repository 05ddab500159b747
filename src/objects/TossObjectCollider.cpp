/*
 * Looks up its TossObject once, on creation, and passes pulls on to it, dropping them when none
 * was found.
 */
#include "objects/TossObjectCollider.h"

#include "objects/TossObject.h"

namespace tethrix {

void TossObjectCollider::OnCreate() { _tossObject = GetComponentInParent<TossObject>(true); }

void TossObjectCollider::Magnetic(const MagneticData& magneticData) {
    if (_tossObject) _tossObject->Magnetic(magneticData);
}

}  // namespace tethrix
