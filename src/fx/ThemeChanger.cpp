#include "fx/ThemeChanger.h"

#include "fx/ThemeRotation.h"
#include "platform/log/Log.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/RenderSystem.h"

namespace tethrix {

using platform::Log;
using platform::Preferences;

void ThemeChanger::OnStart() {
    Initizlize();
    ChangeTheme();
}

void ThemeChanger::Initizlize() {
    themeDataIndex = ReadThemeIndex(kThemeDataIndexKey, ThemeCount());
    themeCounter = Preferences::Current().GetInt(kThemeCounterKey, 0);
    isInitialized = true;
}

int ThemeChanger::ThemeCount() const {
    return _themeDatas ? static_cast<int>(_themeDatas->_themeDatas.size()) : 0;
}

bool ThemeChanger::EnsureThemes() {
    if (ThemeCount() == 0) {
        Log::Error("ThemeChanger: no theme data");
        return false;
    }
    // A win can be counted before this changer's first frame (one made on demand
    // by a later stage); the stored progress is read first so it is not lost.
    if (!isInitialized) Initizlize();
    return true;
}

void ThemeChanger::ChangeTheme() {
    if (!EnsureThemes()) return;
    currentThemeData = _themeDatas->_themeDatas[themeDataIndex];
    platform::RenderSettings::Current().skybox = currentThemeData.skyBox;
    OnChangeTheme.Raise(currentThemeData);
}

void ThemeChanger::CalculateNextTheme() {
    if (!EnsureThemes()) return;
    // One less than the asset says: with 3 the theme moves on every second win.
    CountThemeWin(themeDataIndex, themeCounter, _themeDatas->levelCountChangeTheme - 1, ThemeCount(),
                  kThemeDataIndexKey, kThemeCounterKey);
}

void ThemeChanger::ForceChangeTheme() {
    if (!EnsureThemes()) return;
    platform::PreferencesStore& store = Preferences::Current();
    themeCounter = 0;
    store.SetInt(kThemeCounterKey, themeCounter);
    themeDataIndex = WrapThemeIndex(themeDataIndex + 1, ThemeCount());
    store.SetInt(kThemeDataIndexKey, themeDataIndex);
    ChangeTheme();
}

}  // namespace tethrix
