#pragma once
// A piece of armour an enemy wears: a pull knocks it loose and carries it to
// the other hooked thing, without hurting the enemy.

#include "bodyparts/BodyPart.h"

namespace tethrix {

class Armor : public BodyPart {
protected:
    /// An armour burst, then the piece turns physical and leaves the enemy for the scene root.
    void StartMagnetic(const MagneticData& magneticData) override;
};

}  // namespace tethrix
