#pragma once
// The root of a level template: a copy is one level, won or lost through its
// two sample objects.

#include "flow/LevelProgress.h"
#include "flow/SampleLevelObject.h"
#include "platform/base/Event.h"
#include "platform/base/Handle.h"
#include "platform/scene/Component.h"

namespace tethrix {

class Level : public platform::Component {
public:
    platform::Event<> OnLevelLoaded;                     ///< the copy started
    platform::Event<> OnLevelCompleted;                  ///< the level was won
    platform::Event<> OnLevelLosing;                     ///< the level was lost
    platform::Event<LevelProgress> OnProgressUpdated;    ///< for a progress bar; this level reports none

    void WinSampleObject_OnClick();
    void LoseSampleObject_OnClick();

    platform::Handle<SampleLevelObject> winSampleObject;   ///< authored: clicking it wins
    platform::Handle<SampleLevelObject> loseSampleObject;  ///< authored: clicking it loses

protected:
    void OnStart() override;

private:
    void Unsubscribe();

    LevelProgress levelProgress;
};

}  // namespace tethrix
