#pragma once
// The run state of one attempt at one level, and its turning points: start,
// boss, win, loss and the end that follows either. A new attempt is a new scene
// load, so a GameLoop never goes back to its start.

#include "core/Singleton.h"
#include "platform/base/Event.h"
#include "platform/base/Handle.h"

#include <string_view>

namespace tethrix {

class EnemyRange;

class GameLoop : public Singleton<GameLoop> {
public:
    static constexpr std::string_view kTypeName = "GameLoop";

    platform::Event<> OnWinGame;    ///< once, when the level is won; before OnEndGame
    platform::Event<> OnLoseGame;   ///< once, when the level is lost; after OnEndGame
    platform::Event<> OnStartGame;  ///< once, when play starts
    platform::Event<> OnEndGame;    ///< once, when play ends, won or lost
    platform::Event<platform::Handle<EnemyRange>> OnBossFight;  ///< a boss enemy started

    /// Starts play: reports the level start to analytics, then OnStartGame. Only the first call counts.
    void StartGame();
    /// Ends the attempt with a win, unless it already ended.
    void WinGame();
    /// Ends the attempt with a loss, unless it already ended.
    void LoseGame();
    /// Ends the attempt without a verdict, unless it already ended.
    void EndGame();
    /// Announces a boss; no guard, any number of times.
    void BossFight(platform::Handle<EnemyRange> enemyRange);

    bool IsStartedGame() const { return startedGame; }
    bool IsWinGame() const { return isWinGame; }

protected:
    void OnCreate() override;

private:
    bool startedGame = false;
    bool isActivePlay = true;
    bool isWinGame = false;
};

}  // namespace tethrix
