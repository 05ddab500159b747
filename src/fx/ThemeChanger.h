#pragma once
// The colour theme of the levels: which sky the scene shows and which colour
// its fog plane takes. The theme is read from the preferences store and shown
// before the scene's first frame; wins move it on for the next scene
// (CalculateNextTheme), and a developer button moves it on at once
// (ForceChangeTheme).

#include "core/Singleton.h"
#include "fx/ThemeDatas.h"
#include "platform/base/Event.h"

#include <memory>
#include <string_view>

namespace tethrix {

class ThemeChanger : public Singleton<ThemeChanger> {
public:
    static constexpr std::string_view kTypeName = "ThemeChanger";
    static constexpr std::string_view kThemeDataIndexKey = "themeDataIndexKey";
    static constexpr std::string_view kThemeCounterKey = "themeCounterKey";

    /// Raised by ChangeTheme with the theme now shown.
    platform::Event<const ThemeData&> OnChangeTheme;

    /// Shows the theme at the current index: the scene's sky, then OnChangeTheme.
    void ChangeTheme();
    /// Counts a won level the player continues from and stores the progress; shows nothing now.
    void CalculateNextTheme();
    /// Moves to the next theme now and shows it; the win counter restarts.
    void ForceChangeTheme();

    /// The theme last shown (empty before the first ChangeTheme).
    const ThemeData& CurrentThemeData() const { return currentThemeData; }
    int ThemeDataIndex() const { return themeDataIndex; }
    int ThemeCounter() const { return themeCounter; }

    std::shared_ptr<const ThemeDatas> _themeDatas;  ///< authored

protected:
    void OnStart() override;  // reads the stored progress and shows it

private:
    void Initizlize();
    /// Reads the stored progress unless that was done already; false (logged) without themes.
    bool EnsureThemes();
    int ThemeCount() const;

    ThemeData currentThemeData;
    int themeDataIndex = 0;
    int themeCounter = 0;
    bool isInitialized = false;
};

}  // namespace tethrix
