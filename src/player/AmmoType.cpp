/*
 * Gives the name of an ammunition type for log messages, or "?" for a value outside the
 * enumeration.
 */
#include "player/AmmoType.h"

namespace tethrix {

std::string_view AmmoTypeName(AmmoType type) {
    switch (type) {
        case AmmoType::Knife: return "Knife";
        case AmmoType::Axe: return "Axe";
        case AmmoType::Hummer: return "Hummer";
        case AmmoType::Rope: return "Rope";
    }
    return "?";
}

}  // namespace tethrix
