#include "fx/ThemeRotation.h"

#include "platform/prefs/Preferences.h"

namespace tethrix {

using platform::Preferences;

int WrapThemeIndex(int index, int count) { return count < 1 ? 0 : ((index % count) + count) % count; }

int ReadThemeIndex(std::string_view key, int count) {
    return WrapThemeIndex(Preferences::Current().GetInt(key, 0), count);
}

void CountThemeWin(int& index, int& counter, int changeAt, int count, std::string_view indexKey,
                   std::string_view counterKey) {
    platform::PreferencesStore& store = Preferences::Current();
    counter = platform::CountUp(counter);
    // At or past: a counter stored under a larger threshold (the asset changed
    // since) must not keep the look from ever moving again. changeAt below 1 never moves it.
    if (changeAt > 0 && counter >= changeAt) {
        index = WrapThemeIndex(index + 1, count);
        counter = 0;
        store.SetInt(indexKey, index);
    }
    // Written to disk with the store (scene loads, exit).
    store.SetInt(counterKey, counter);
}

}  // namespace tethrix
