#pragma once
// Scene levels: which level scene to play, and loading it. A persistent level
// counter makes every fourth level a boss level; two persistent cursors step
// through the regular and the boss scenes of the build list, wrapping at their
// ends. Build list: 0 the start-up scene, startEndIndexLevel .. startBossFightIndex-1
// the regular levels, startBossFightIndex .. the last scene the boss levels.
//
// Lives in the start-up scene and survives every scene load: waking loads the
// current level, so it must wake exactly once per run of the app. With a build
// list of one scene (a scene played alone) that scene is every level: the
// counter still counts, and every reload plays it again.

#include "core/Singleton.h"
#include "platform/base/Event.h"

#include <string>
#include <string_view>

namespace tethrix {

class LoadSystem : public Singleton<LoadSystem> {
public:
    static constexpr std::string_view kTypeName = "LoadSystem";

    platform::Event<> OnStartCalculateNextLevel;  ///< a change of the current level begins
    platform::Event<> OnEndCalculateNextLevel;    ///< that change has been stored
    platform::Event<> OnSceneLoaded;              ///< reserved: LoadSystem does not raise it (the world logs each load)
    platform::Event<> OnSceneStartLoad;           ///< right before a level scene load is requested

    /// Loads the current level again (the same one after a loss, the next after CalculateNextLevel).
    void ReloadScene();
    /// Advances the counter and the cursor of the level just won, and stores them. Loads nothing.
    void CalculateNextLevel();
    /// Developer hook: makes build index `index` the current regular scene, stores it
    /// and loads it at once, whatever the counter says. Indices outside the level scenes are refused.
    void LoadByIndex(int index);
    /// Adds one to the level counter and stores it.
    void LevelIncrease();
    /// The counter marks a boss level (a multiple of 4).
    bool CheckBossFight() const;

    /// The level counter, from 1.
    int Level() const { return level; }
    /// Build index of the current regular level scene.
    int LevelId() const { return levelId; }
    /// Number of level scenes, regular and boss; -1 until it woke.
    int LevelCount() const { return levelCount; }

    /// Authored: build index of the first boss scene, and the boss cursor's start.
    int startBossFightIndex = 0;

protected:
    void OnCreate() override;

private:
    void InitiazileData();
    bool PlaysSceneAlone() const;
    void LoadScene();
    void LoadRegularLevel();
    void LoadBossFightLevel();
    void CalculateNextIndexBossFight();
    void StoreInt(const std::string& key, int value);

    int level = 1;
    int levelId = 1;
    int levelCount = -1;
    int bossFightLevelIndex = 0;
    bool isBossFight = false;
    int startEndIndexLevel = 1;
    std::string levelIdKey = "levelIdKey";
    std::string levelKey = "levelKey";
    std::string bossFightLevelIndexKey = "bossFightLevelIndexKey";
};

}  // namespace tethrix
