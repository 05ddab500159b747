#pragma once
// The roof colours of the level's houses. The scheme is read from the
// preferences store and put on every house before the scene's first frame;
// wins move it on for the next scene (CalculateNextTheme).

#include "core/Singleton.h"
#include "fx/House.h"
#include "platform/base/Handle.h"

#include <string_view>
#include <vector>

namespace tethrix {

class HouseThemeChange : public Singleton<HouseThemeChange> {
public:
    static constexpr std::string_view kTypeName = "HouseThemeChange";
    static constexpr std::string_view kThemeHouseDataIndexKey = "themeHouseDataIndexKey";
    static constexpr std::string_view kThemeHouseCounterKey = "themeHouseCounterKey";

    /// Gives every house the scheme at the current index.
    void ChangeTheme();
    /// Counts a won level the player continues from and stores the progress; shows nothing now.
    void CalculateNextTheme();

    int ThemeHouseDataIndex() const { return themeHouseDataIndex; }
    int ThemeHouseCounter() const { return themeHouseCounter; }

    std::vector<RoofMaterialData> houseMaterials;  ///< authored, at least one
    int levelCountChangeTheme = 2;                 ///< wins that move the scheme on

protected:
    void OnStart() override;  // collects the houses, reads the stored progress and shows it

private:
    void Initialize();
    /// Reads the stored progress unless that was done already; false (logged) without schemes.
    bool EnsureSchemes();
    int SchemeCount() const { return static_cast<int>(houseMaterials.size()); }

    std::vector<platform::Handle<House>> _houses;
    int themeHouseDataIndex = 0;
    int themeHouseCounter = 0;
    bool isInitialized = false;
};

}  // namespace tethrix
