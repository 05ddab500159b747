#include "flow/LoadSystem.h"

#include "platform/log/Log.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/World.h"

namespace tethrix {

using platform::Format;
using platform::Log;
using platform::Preferences;

void LoadSystem::OnCreate() {
    // A second one (the start-up scene loaded again) would load a level at
    // every wake and never let the first one's level play.
    for (LoadSystem* other : GetWorld().FindAll<LoadSystem>())
        if (other != this && other->levelCount >= 0) {
            Log::Warning("LoadSystem: one is running already; the new copy removes itself");
            GetWorld().Destroy(&Object());
            return;
        }
    Object().MarkPersistent();
    InitiazileData();
    // A scene played alone is up already: it was the one to load.
    if (PlaysSceneAlone()) return;
    OnSceneStartLoad.Raise();
    LoadScene();
}

bool LoadSystem::PlaysSceneAlone() const { return GetWorld().SceneCount() == 1; }

void LoadSystem::InitiazileData() {
    platform::PreferencesStore& store = Preferences::Current();
    level = store.GetInt(levelKey, 1);
    levelId = store.GetInt(levelIdKey, 1);
    bossFightLevelIndex = store.GetInt(bossFightLevelIndexKey, startBossFightIndex);
    int sceneCount = GetWorld().SceneCount();
    if (PlaysSceneAlone()) {
        // The one scene is every level, regular and boss alike.
        levelCount = 1;
        levelId = bossFightLevelIndex = startEndIndexLevel = startBossFightIndex = 0;
        return;
    }
    levelCount = sceneCount - startEndIndexLevel;

    if (startBossFightIndex <= startEndIndexLevel || startBossFightIndex >= sceneCount)
        Log::Error(Format("LoadSystem: the first boss scene {0} is not a level scene after the first regular one "
                          "(build list of {1} scenes)",
                          startBossFightIndex, sceneCount));
    // Stored values come from an earlier build whose scene list may have been
    // longer: a cursor that points past the level scenes would never load.
    if (level < 1) level = 1;
    if (levelId < startEndIndexLevel || levelId >= sceneCount) {
        Log::Warning(Format("LoadSystem: stored level scene {0} is not in the build list; starting over at {1}", levelId,
                            startEndIndexLevel));
        levelId = startEndIndexLevel;
    }
    if (bossFightLevelIndex < startBossFightIndex || bossFightLevelIndex >= sceneCount) {
        Log::Warning(Format("LoadSystem: stored boss scene {0} is not in the build list; starting over at {1}",
                            bossFightLevelIndex, startBossFightIndex));
        bossFightLevelIndex = startBossFightIndex;
    }
}

bool LoadSystem::CheckBossFight() const { return level % 4 == 0; }

void LoadSystem::LoadScene() {
    if (PlaysSceneAlone())
        GetWorld().LoadScene(0);
    else if (CheckBossFight())
        LoadBossFightLevel();
    else
        LoadRegularLevel();
}

void LoadSystem::LoadRegularLevel() { GetWorld().LoadScene(levelId); }

void LoadSystem::LoadBossFightLevel() {
    isBossFight = true;
    GetWorld().LoadScene(bossFightLevelIndex);
}

void LoadSystem::ReloadScene() {
    OnSceneStartLoad.Raise();
    LoadScene();
}

void LoadSystem::CalculateNextLevel() {
    OnStartCalculateNextLevel.Raise();
    if (PlaysSceneAlone()) {
        LevelIncrease();
        OnEndCalculateNextLevel.Raise();
        return;
    }
    if (isBossFight) {
        isBossFight = false;
        CalculateNextIndexBossFight();
    }
    if (!CheckBossFight()) {
        ++levelId;
        if (levelId >= startBossFightIndex) levelId = startEndIndexLevel;
    }
    level = platform::CountUp(level);
    StoreInt(levelKey, level);
    StoreInt(levelIdKey, levelId);
    OnEndCalculateNextLevel.Raise();
}

void LoadSystem::CalculateNextIndexBossFight() {
    ++bossFightLevelIndex;
    if (bossFightLevelIndex > levelCount) bossFightLevelIndex = startBossFightIndex;
    StoreInt(bossFightLevelIndexKey, bossFightLevelIndex);
    Log::Info("Calculate");
}

void LoadSystem::LoadByIndex(int index) {
    if (index < startEndIndexLevel || index >= GetWorld().SceneCount()) {
        Log::Warning(Format("LoadSystem: {0} is not the build index of a level scene", index));
        return;
    }
    OnStartCalculateNextLevel.Raise();
    levelId = index;
    StoreInt(levelIdKey, levelId);
    OnEndCalculateNextLevel.Raise();
    OnSceneStartLoad.Raise();
    LoadRegularLevel();
}

void LoadSystem::LevelIncrease() {
    level = platform::CountUp(level);
    StoreInt(levelKey, level);
}

// The store is written to disk at its own time (scene loads, exit).
void LoadSystem::StoreInt(const std::string& key, int value) { Preferences::Current().SetInt(key, value); }

}  // namespace tethrix
