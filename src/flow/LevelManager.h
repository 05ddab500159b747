#pragma once
// Level templates: the current level is a copy of one template under
// levelParent. The templates play once in their authored order, then forever
// in random cycles that draw each template once.

#include "core/RandomNoRepeate.h"
#include "flow/Level.h"
#include "platform/base/Event.h"
#include "platform/base/Handle.h"
#include "platform/content/TemplateRef.h"
#include "platform/scene/Component.h"

#include <vector>

namespace tethrix {

class LevelManager : public platform::Component {
public:
    platform::Event<> OnLevelCompleted;  ///< the current level was won; the level number has advanced
    platform::Event<> OnLevelNotPassed;  ///< the current level was lost
    platform::Event<> OnLevelLoaded;     ///< the current level has started

    /// Loads the template whose index Statistics::CurrentLevelNumber holds.
    void LoadLevel();
    /// Replaces the current copy with a copy of template `id`; an `id` outside
    /// the templates is an error and changes nothing.
    void LoadLevel(int id);

    /// The copy now in the scene, or null.
    Level* CurrentLevel() const { return currentLevel.Get(); }

    std::vector<platform::TemplateRef> levels;  ///< authored: the level order
    platform::Handle<platform::SceneObject> levelParent;  ///< authored: parent and position of the copy

protected:
    void OnStart() override;

private:
    void LevelLoaded();
    void CurrentLevel_OnLevelLosing();
    void CurrentLevel_OnLevelCompleted();
    void UnsubscribeLevel();
    void IncreaseLevelNumber();

    int currentLevelNumber = 0;
    RandomNoRepeate randomLevelNumber;
    platform::Handle<Level> currentLevel;
};

}  // namespace tethrix
