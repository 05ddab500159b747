#include "ui/FpsCounter.h"

#include "platform/prefs/Preferences.h"

namespace tethrix {

void FpsCounter::SetActiveFpsCounter(bool value) {
    platform::Preferences::Current().SetInt(kShowFpsCounterKey, value ? 1 : 0);
    isShow = value;
    if (fpsCounter) fpsCounter->SetActive(value);
}

}  // namespace tethrix
