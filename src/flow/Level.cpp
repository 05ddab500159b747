/*
 * Turns a click on either sample object into the level's verdict. Both handlers drop both
 * subscriptions before raising their event, so a later click on the other object cannot add a
 * second, contrary verdict.
 */
#include "flow/Level.h"

namespace tethrix {

void Level::OnStart() {
    if (winSampleObject) winSampleObject->OnClick.Add(this, &Level::WinSampleObject_OnClick);
    if (loseSampleObject) loseSampleObject->OnClick.Add(this, &Level::LoseSampleObject_OnClick);
    OnLevelLoaded.Raise();
    levelProgress = {0, 0, 100};
}

void Level::Unsubscribe() {
    if (winSampleObject) winSampleObject->OnClick.Remove(this, &Level::WinSampleObject_OnClick);
    if (loseSampleObject) loseSampleObject->OnClick.Remove(this, &Level::LoseSampleObject_OnClick);
}

void Level::WinSampleObject_OnClick() {
    Unsubscribe();
    OnLevelCompleted.Raise();
}

void Level::LoseSampleObject_OnClick() {
    Unsubscribe();
    OnLevelLosing.Raise();
}

}  // namespace tethrix
