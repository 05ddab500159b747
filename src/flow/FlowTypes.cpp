/*
 * Binds the flow components to the names that content uses for them, with the fields it may set
 * and the operations it may call. The strings are the contract with authored content: renaming one
 * here without changing the content breaks the link.
 */
#include "flow/FlowTypes.h"

#include "flow/GameLoop.h"
#include "flow/Level.h"
#include "flow/LevelManager.h"
#include "flow/Loader.h"
#include "flow/LoadSystem.h"
#include "flow/SampleLevelObject.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentLibrary.h"
#include "platform/log/Log.h"

namespace tethrix {

void RegisterFlowTypes(platform::ComponentRegistry& registry) {
    // EndGame and BossFight are not offered as operations, so content cannot call them by name
    // through this registration.
    registry.Component<GameLoop>("GameLoop")
        .Operation("StartGame", &GameLoop::StartGame)
        .Operation("WinGame", &GameLoop::WinGame)
        .Operation("LoseGame", &GameLoop::LoseGame);
    // The build check compares the authored index with the build list and returns a message on a
    // mismatch: 3 against 4 gives "startBossFightIndex 3 does not match firstBossIndex 4 in
    // build.json".
    registry.Component<LoadSystem>("LoadSystem")
        .Field("startBossFightIndex", &LoadSystem::startBossFightIndex)
        .BuildCheck([](const LoadSystem& l, const platform::BuildList& list) {
            // Bosses would be played from the wrong scenes, or never.
            return l.startBossFightIndex == list.firstBossIndex
                       ? std::string()
                       : platform::Format("startBossFightIndex {} does not match firstBossIndex {} in build.json",
                                          l.startBossFightIndex, list.firstBossIndex);
        })
        .Operation("ReloadScene", &LoadSystem::ReloadScene)
        .Operation("CalculateNextLevel", &LoadSystem::CalculateNextLevel);
    registry.Component<Loader>("Loader");
    registry.Component<SampleLevelObject>("SampleLevelObject");
    registry.Component<Level>("Level")
        .Field("winSampleObject", &Level::winSampleObject)
        .Field("loseSampleObject", &Level::loseSampleObject);
    // The order of levels matters, because progress is stored as an index into it; reordering the
    // templates sends a saved player to a different one.
    registry.Component<LevelManager>("LevelManager")
        .Field("levels", &LevelManager::levels)
        .Field("levelParent", &LevelManager::levelParent);
}

}  // namespace tethrix
