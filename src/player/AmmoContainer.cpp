/*
 * Finds ammunition templates by list index straight from the authored list, and templates or icons
 * by type through a map of copies that Init fills. An entry changed after Init shows up by index,
 * but not by type until Init runs again.
 */
#include "player/AmmoContainer.h"

#include "platform/log/Log.h"

#include <string>

namespace tethrix {

bool AmmoContainer::Init() {
    ammosDictionary.clear();
    for (const AmmoData& data : ammos) {
        // emplace leaves an existing key untouched and returns false; entries after the duplicate
        // stay unkeyed.
        if (!ammosDictionary.emplace(static_cast<std::int32_t>(data.ammoType), data).second) {
            platform::Log::Error("AmmoContainer: two entries for " + std::string(AmmoTypeName(data.ammoType)));
            return false;
        }
    }
    return true;
}

platform::TemplateRef AmmoContainer::GetAmmoByID(int id) const {
    if (id < 0 || id >= GetLength()) return {};
    return ammos[static_cast<std::size_t>(id)].ammo;
}

platform::TemplateRef AmmoContainer::GetAmmoByType(AmmoType ammoType) const {
    auto it = ammosDictionary.find(static_cast<std::int32_t>(ammoType));
    return it == ammosDictionary.end() ? platform::TemplateRef{} : it->second.ammo;
}

std::string AmmoContainer::GetIconByType(AmmoType ammoType) const {
    auto it = ammosDictionary.find(static_cast<std::int32_t>(ammoType));
    return it == ammosDictionary.end() ? std::string{} : it->second.ammoIcon;
}

}  // namespace tethrix
