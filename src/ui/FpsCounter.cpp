/*
 * Keeps the stored choice, isShow and the overlay in step, both at creation and on each change.
 */
#include "ui/FpsCounter.h"

#include "platform/prefs/Preferences.h"

namespace tethrix {

void FpsCounter::OnCreate() {
    const platform::PreferencesStore& store = platform::Preferences::Current();
    // HasKey tells a missing choice from a stored 0, so the authored value survives until a choice
    // exists.
    if (store.HasKey(kShowFpsCounterKey)) isShow = store.GetInt(kShowFpsCounterKey) == 1;
    if (fpsCounter) fpsCounter->SetActive(isShow);
}

void FpsCounter::SetActiveFpsCounter(bool value) {
    platform::Preferences::Current().SetInt(kShowFpsCounterKey, value ? 1 : 0);
    isShow = value;
    if (fpsCounter) fpsCounter->SetActive(value);
}

}  // namespace tethrix
