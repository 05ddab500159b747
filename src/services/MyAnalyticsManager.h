#pragma once
// Level reports with persistent counters, written as log lines, plus the
// OnLevelStart / OnLevelFinish events the level timer follows. No analytics
// SDK is called. Lives on the services object; the first one created is the
// instance, and the shared state is its state.

#include "platform/base/Event.h"
#include "platform/base/Handle.h"
#include "platform/scene/Component.h"

#include <climits>
#include <string>

namespace tethrix {

class MyAnalyticsManager : public platform::Component {
public:
    /// The first manager created, or null.
    static MyAnalyticsManager* Instance() { return _instance.Get(); }

    static inline platform::Event<> OnLevelStart;   ///< at the end of LevelStart
    static inline platform::Event<> OnLevelFinish;  ///< at the end of LevelFailed and LevelWin

    /// A level attempt starts: counts it, reports it, raises OnLevelStart.
    static void LevelStart(const std::string& levelRealNumber, const std::string& levelType, const std::string& levelDiff);
    /// The attempt was lost; `progress` in percent.
    static void LevelFailed(int progress, int score);
    static void LevelWin(int score);
    /// The next failure is reported as a restart.
    static void LevelRestart() { shared._isRestart = true; }
    static void SetUniqueLevelsCount(int count) { shared._totalUniqueLevelsCount = count; }
    static void SetLevelsRandomizer(bool randomizer) { shared._levelRandomizer = randomizer; }

    // Plain reports.
    static void LevelUp(int value);
    static void Tutorial(int step);
    static void Log(const std::string& name, const std::string& param);
    static void LogItemUpgrade();
    static void SkinUnlockEvent(const std::string& skinName, const std::string& unlockType);
    /// Reports this game does not send: advertisements go through AdsEvent, and there is no score.
    static void InterstitialShow() {}
    static void BannerShow() {}
    static void RewardedShow(bool /*rewarded*/) {}
    static void NewHighScore(int /*score*/) {}
    /// An advertisement event; `connection`: the device had some internet reachability.
    /// `result` is not part of the report.
    static void AdsEvent(const std::string& name, const std::string& adType, const std::string& placement,
                         const std::string& result, bool connection);

protected:
    void OnCreate() override;

private:
    struct Shared {
        int _totalLevelStartCounter = 0;
        int _totalUniqueLevelsCount = INT_MAX;
        int _levelIncrementalNumber = 0;
        std::string _levelOriginalNumber;
        std::string _levelDifficulty;
        bool _levelRandomizer = true;
        std::string _levelPreviousNumber;
        int _levelLoop = 0;
        bool _levelRandom = false;
        bool _isRestart = false;
        std::string _levelType;
    };

    static void LoadCounters();

    static inline platform::Handle<MyAnalyticsManager> _instance;
    static Shared shared;
};

}  // namespace tethrix
