/*
 * Collects the houses at start, loads the stored scheme index and win counter, and paints the
 * roofs from them. Counting a win later changes the index and counter but repaints nothing.
 */
#include "fx/HouseThemeChange.h"

#include "fx/ThemeRotation.h"
#include "platform/log/Log.h"
#include "platform/prefs/Preferences.h"

namespace tethrix {

void HouseThemeChange::OnStart() {
    for (House* house : GetWorld().FindAll<House>()) _houses.emplace_back(house);
    // Reading again after an early win loses nothing, because CountThemeWin has already stored
    // both values.
    Initialize();
    ChangeTheme();
}

void HouseThemeChange::Initialize() {
    // The index comes back folded into the list: a stored 5 with 3 schemes gives 2.
    themeHouseDataIndex = ReadThemeIndex(kThemeHouseDataIndexKey, SchemeCount());
    themeHouseCounter = platform::Preferences::Current().GetInt(kThemeHouseCounterKey, 0);
    isInitialized = true;
}

bool HouseThemeChange::EnsureSchemes() {
    if (houseMaterials.empty()) {
        platform::Log::Error("HouseThemeChange: no roof materials");
        return false;
    }
    // A win can be counted before this changer's first frame; the stored progress is read first so it is not lost.
    if (!isInitialized) Initialize();
    return true;
}

void HouseThemeChange::ChangeTheme() {
    if (!EnsureSchemes()) return;
    for (const auto& house : _houses)
        if (house) house->ChangeRoofColor(houseMaterials[themeHouseDataIndex]);
}

void HouseThemeChange::CalculateNextTheme() {
    if (!EnsureSchemes()) return;
    // Updates both members by reference. With a threshold of 2, the first win takes the counter
    // from 0 to 1; the second resets it to 0 and advances the index.
    CountThemeWin(themeHouseDataIndex, themeHouseCounter, levelCountChangeTheme, SchemeCount(),
                  kThemeHouseDataIndexKey, kThemeHouseCounterKey);
}

}  // namespace tethrix
