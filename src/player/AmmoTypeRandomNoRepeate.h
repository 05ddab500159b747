#pragma once
// Picks an ammunition type other than the launcher's current one, without
// repeating a type until the others were all picked.

#include "player/AmmoType.h"

#include <vector>

namespace tethrix {

class AmmoTypeRandomNoRepeate {
public:
    /// A type drawn at random from the list; an empty list first refills with
    /// every type in order and drops the entry at the index of the current type.
    static AmmoType GetAvailable();

private:
    static inline std::vector<AmmoType> available;
};

}  // namespace tethrix
