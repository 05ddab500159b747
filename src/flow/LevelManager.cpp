/*
 * Keeps one level copy in play and moves the stored progress on when it is won. Loading puts a
 * template's copy under the parent and waits for its loaded event before listening for a verdict.
 * A verdict only updates progress and notifies listeners; the next level appears when LoadLevel is
 * called again.
 */
#include "flow/LevelManager.h"

#include "core/Statistics.h"
#include "platform/log/Log.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/scene/World.h"

namespace tethrix {

using platform::Format;
using platform::Log;

// The random picker needs the number of templates before IncreaseLevelNumber draws from it.
void LevelManager::OnStart() { randomLevelNumber.SetCount(static_cast<int>(levels.size())); }

void LevelManager::LoadLevel() {
    currentLevelNumber = Statistics::CurrentLevelNumber();
    // A stored index from a build with more templates would never load again.
    if (currentLevelNumber < 0 || currentLevelNumber >= static_cast<int>(levels.size())) {
        Log::Warning(Format("LevelManager: stored level {0} is not one of the {1} templates; playing the first",
                            currentLevelNumber, levels.size()));
        currentLevelNumber = 0;
    }
    LoadLevel(currentLevelNumber);
}

void LevelManager::LoadLevel(int id) {
    // Also catches an empty template list, for which the fallback to index 0 above is still out of
    // range.
    if (id < 0 || id >= static_cast<int>(levels.size())) {
        Log::Error(Format("LevelManager: there is no level template {0} (of {1})", id, levels.size()));
        return;
    }
    if (Level* old = currentLevel.Get()) {
        old->OnLevelCompleted.Remove(this, &LevelManager::CurrentLevel_OnLevelCompleted);
        GetWorld().Destroy(&old->Object());
    }
    platform::Transform* parent = levelParent ? &levelParent->GetTransform() : nullptr;
    platform::SceneObject* copy = platform::Instantiate(levels[static_cast<std::size_t>(id)], parent);
    currentLevel = copy ? copy->GetComponent<Level>() : nullptr;
    // The old level is already gone here, so a failed load leaves no current level; a copy without
    // a Level is removed rather than left in the scene.
    if (!currentLevel) {
        Log::Error(Format("LevelManager: level template {0} has no Level at its root", id));
        if (copy) GetWorld().Destroy(copy);
        return;
    }
    if (parent) copy->GetTransform().SetPosition(parent->Position());
    // Level raises this event from its OnStart, so the subscription must be in place before the
    // copy starts.
    currentLevel->OnLevelLoaded.Add(this, &LevelManager::LevelLoaded);
}

void LevelManager::LevelLoaded() {
    currentLevel->OnLevelLoaded.Remove(this, &LevelManager::LevelLoaded);
    currentLevel->OnLevelCompleted.Add(this, &LevelManager::CurrentLevel_OnLevelCompleted);
    currentLevel->OnLevelLosing.Add(this, &LevelManager::CurrentLevel_OnLevelLosing);
    OnLevelLoaded.Raise();
}

void LevelManager::UnsubscribeLevel() {
    currentLevel->OnLevelCompleted.Remove(this, &LevelManager::CurrentLevel_OnLevelCompleted);
    currentLevel->OnLevelLosing.Remove(this, &LevelManager::CurrentLevel_OnLevelLosing);
}

// The stored number stays as it was, so the next LoadLevel plays the same template again.
void LevelManager::CurrentLevel_OnLevelLosing() {
    UnsubscribeLevel();
    OnLevelNotPassed.Raise();
}

void LevelManager::CurrentLevel_OnLevelCompleted() {
    UnsubscribeLevel();
    // Progress is stored before the event goes out, so a handler that calls LoadLevel already gets
    // the next level.
    IncreaseLevelNumber();
    OnLevelCompleted.Raise();
}

// The player's level counts every win, while the template index runs through the list once and is
// then drawn at random. With 5 templates, index 3 moves to 4; a win at 4 draws the first random
// index and sets the completed flag, which keeps later wins random.
void LevelManager::IncreaseLevelNumber() {
    Statistics::SetPlayerLevel(platform::CountUp(Statistics::PlayerLevel()));
    if (Statistics::AllLevelsCompleted()) {
        currentLevelNumber = randomLevelNumber.GetAvailable();
    } else if (currentLevelNumber > static_cast<int>(levels.size()) - 2) {
        currentLevelNumber = randomLevelNumber.GetAvailable();
        Statistics::SetAllLevelsCompleted(true);
    } else {
        ++currentLevelNumber;
    }
    Statistics::SetCurrentLevelNumber(currentLevelNumber);
}

}  // namespace tethrix
