/*
 * Draws from a static list that shrinks with each pick and is refilled once empty, so all callers
 * share one round.
 */
#include "player/AmmoTypeRandomNoRepeate.h"

#include "platform/scene/Time.h"
#include "player/ShootGun.h"

#include <iterator>

namespace tethrix {

AmmoType AmmoTypeRandomNoRepeate::GetAvailable() {
    if (available.empty()) {
        available.assign(kAmmoTypes.begin(), kAmmoTypes.end());
        // Type values equal their positions in kAmmoTypes: a current Rope erases index 3 and
        // leaves three types to draw.
        const auto current = static_cast<std::ptrdiff_t>(ShootGun::Instance().CurrentAmmoType());
        available.erase(std::next(available.begin(), current));
    }
    const int index = platform::Random::Range(0, static_cast<int>(available.size()));
    const AmmoType picked = available[static_cast<std::size_t>(index)];
    available.erase(std::next(available.begin(), index));
    return picked;
}

}  // namespace tethrix
