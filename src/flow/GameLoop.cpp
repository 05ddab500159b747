#include "flow/GameLoop.h"

#include "platform/log/Log.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "services/MyAnalyticsManager.h"

namespace tethrix {

void GameLoop::OnCreate() { platform::Time::SetTargetFrameRate(60); }

void GameLoop::StartGame() {
    if (startedGame) return;
    MyAnalyticsManager::LevelStart(GetWorld().ActiveSceneName(), "default", "easy");
    startedGame = true;
    OnStartGame.Raise();
}

void GameLoop::LoseGame() {
    // A loss reported from inside an OnWinGame handler comes too late: the win decided.
    if (!isActivePlay || isWinGame) return;
    isActivePlay = false;
    OnEndGame.Raise();
    platform::Log::Info("EndGame");
    OnLoseGame.Raise();
    platform::Log::Info("LoseGame");
}

void GameLoop::WinGame() {
    if (!isActivePlay) return;
    isWinGame = true;
    OnWinGame.Raise();
    // A win handler may have ended the attempt already; OnEndGame is raised once.
    EndGame();
    platform::Log::Info("WinGame");
}

void GameLoop::EndGame() {
    if (!isActivePlay) return;
    isActivePlay = false;
    OnEndGame.Raise();
}

void GameLoop::BossFight(platform::Handle<EnemyRange> enemyRange) { OnBossFight.Raise(enemyRange); }

}  // namespace tethrix
