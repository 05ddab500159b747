#pragma once
// A level's teaching script: it runs until the player has advanced past its
// level once. Whether it runs is decided once, when TryInit is called (by
// its TutorialHandler, as the tutorial object is created); if it runs, the
// advance to another level marks it done (the developer level chooser
// advances too). A loss and restart replays it.

#include "platform/scene/Component.h"

namespace tethrix {

class Tutorial : public platform::Component {
public:
    /// enable := LoadData(); when enabled, Save follows the level loader's
    /// OnStartCalculateNextLevel for as long as this tutorial exists. Runs
    /// when the tutorial is created and again from its TutorialHandler: a
    /// second call does not subscribe Save twice.
    void TryInit();
    /// Whether the tutorial should run; the base always runs.
    virtual bool LoadData();
    /// Records that the tutorial is done; the base records nothing.
    virtual void Save() {}

    bool Enabled() const { return enable; }

protected:
    void OnCreate() override;  // TryInit

    /// The kinds keep their state under a preferences key: they run while the
    /// key is absent (a stored value is never read) and store their value when done.
    static bool IsKeyAbsent(const char* key);
    static void StoreKey(const char* key, const char* value);

    bool enable = false;
};

}  // namespace tethrix
