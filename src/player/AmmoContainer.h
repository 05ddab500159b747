#pragma once
// The ammunition templates, a content asset (content/config/ammo.json):
//
//   { "type": "AmmoContainer",
//     "ammos": [ { "ammoType": "Rope", "ammo": { "template": "templates/ammo_rope.json" },
//                  "ammoIcon": "sprites/rope.png" } ] }
//
// An entry names its type next to its template, so the container can be keyed
// without building a copy; the launcher checks that the two agree. Two entries
// of one type are a content error.

#include "player/AmmoType.h"
#include "platform/content/TemplateRef.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tethrix {

struct AmmoData {
    AmmoType ammoType = AmmoType::Knife;
    platform::TemplateRef ammo;  ///< root carries an Ammo
    std::string ammoIcon;        ///< interface picture, relative to the content folder
};

class AmmoContainer {
public:
    /// Clears the map, then keys every entry of `ammos` by its type, in list order.
    /// Returns false (and logs the type) at a duplicate, keeping the first.
    bool Init();
    int GetLength() const { return static_cast<int>(ammos.size()); }
    /// Template of entry `id`; unset when there is no such entry.
    platform::TemplateRef GetAmmoByID(int id) const;
    /// Template of that type (after Init); unset when there is none.
    platform::TemplateRef GetAmmoByType(AmmoType ammoType) const;
    /// Icon of that type (after Init); empty when there is none.
    std::string GetIconByType(AmmoType ammoType) const;

    // Authored.
    std::vector<AmmoData> ammos;

private:
    std::map<std::int32_t, AmmoData> ammosDictionary;
};

}  // namespace tethrix
