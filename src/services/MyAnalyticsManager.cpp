/*
 * Writes level reports from one static state, part of which is mirrored in the preferences store.
 * LevelStart does all the counting and saves each changed counter at once; LevelFailed and
 * LevelWin only read, so they describe the level started last. The level events are raised after
 * the line is written, so listeners run with the state already updated. The remaining reports are
 * single log lines that touch no state.
 */
#include "services/MyAnalyticsManager.h"

#include "platform/log/Log.h"
#include "platform/prefs/Preferences.h"
#include "services/LevelLengthTimer.h"
#include "services/LogText.h"

namespace tethrix {

using platform::Format;
using platform::Preferences;

namespace {

// These names are the stored format: changing one makes its counter start again from the default
// in LoadCounters.
constexpr const char* kTotalLevelStartCounterKey = "Analytics_TotalLevelStartCounter";
constexpr const char* kLevelIncrementalNumberKey = "Analytics_LevelIncrementalNumber";
constexpr const char* kLevelPreviousNumberKey = "Analytics_LevelPreviousNumber";

void Write(const std::string& line) { platform::Log::Info(line); }

}  // namespace

MyAnalyticsManager::Shared MyAnalyticsManager::shared;

// The reset also returns the unique level count and the randomizer to their defaults, so both
// setters have to be called after the first manager is created.
void MyAnalyticsManager::OnCreate() {
    if (_instance) return;
    _instance = this;
    // A new first manager is a new run of the app.
    shared = Shared{};
    LoadCounters();
}

// On a first run the keys are absent, which gives zero counters and an empty previous level, so
// the first named level counts as new.
void MyAnalyticsManager::LoadCounters() {
    platform::PreferencesStore& store = Preferences::Current();
    shared._levelIncrementalNumber = store.GetInt(kLevelIncrementalNumberKey, 0);
    shared._totalLevelStartCounter = store.GetInt(kTotalLevelStartCounterKey, 0);
    shared._levelPreviousNumber = store.GetString(kLevelPreviousNumberKey, "");
}

void MyAnalyticsManager::LevelStart(const std::string& levelRealNumber, const std::string& levelType,
                                    const std::string& levelDiff) {
    // Without a manager to keep them, the store holds the counters: counting on
    // from anything else would overwrite them.
    if (!_instance) LoadCounters();
    platform::PreferencesStore& store = Preferences::Current();
    Shared& s = shared;
    s._levelOriginalNumber = levelRealNumber;
    s._levelDifficulty = levelDiff;
    s._levelType = levelType;
    // Counts every attempt, repeats of the same level included.
    s._totalLevelStartCounter = platform::CountUp(s._totalLevelStartCounter);
    store.SetInt(kTotalLevelStartCounterKey, s._totalLevelStartCounter);
    // Only a change from the level started just before moves the incremental number. Starting A,
    // A, B, A on a fresh store moves it three times, since only one previous level is remembered.
    if (levelRealNumber != s._levelPreviousNumber) {
        s._levelPreviousNumber = levelRealNumber;
        store.SetString(kLevelPreviousNumberKey, s._levelPreviousNumber);
        s._levelIncrementalNumber = platform::CountUp(s._levelIncrementalNumber);
        store.SetInt(kLevelIncrementalNumberKey, s._levelIncrementalNumber);
    }
    // The test for zero guards the division. With 10 unique levels and incremental number 25 the
    // quotient passed on is 2; until a count is set, the INT_MAX default keeps the quotient at 0
    // for ordinary numbers.
    s._levelLoop = platform::CountUp(s._totalUniqueLevelsCount != 0 ? s._levelIncrementalNumber / s._totalUniqueLevelsCount : 0);
    // Levels count as random only beyond the unique ones: with 10 of them, number 10 is not random
    // and number 11 is.
    s._levelRandom = s._levelRandomizer && s._levelIncrementalNumber > s._totalUniqueLevelsCount;
    // This is the only place that takes the restart mark back. LevelFailed just reads it, so the
    // order LevelRestart, LevelFailed, LevelStart reports the failure as a restart and the new
    // attempt as not random.
    if (s._isRestart) {
        s._isRestart = false;
        s._levelRandom = false;
    }
    Write(Format("Analytics - LevelStart: currentLevel: {0} levelName: {1} totalLevelsPlayed: {2} levelLoop: {3} "
                 "levelDiff: {4} levelRandom: {5}",
                 s._levelIncrementalNumber, s._levelOriginalNumber, s._totalLevelStartCounter, s._levelLoop,
                 s._levelDifficulty, BoolText(s._levelRandom)));
    OnLevelStart.Raise();
}

void MyAnalyticsManager::LevelFailed(int progress, int score) {
    const Shared& s = shared;
    const char* result = s._isRestart ? "restart" : "lose";
    Write(Format("Analytics - LevelFailed: currentLevel: {0} levelName: {1} totalLevelsPlayed: {2} levelDiff: {3} "
                 "levelLoop: {4} levelRandom: {5} score: {6} time: {7} progress: {8}Result: {9}",
                 s._levelIncrementalNumber, s._levelOriginalNumber, s._totalLevelStartCounter, s._levelDifficulty,
                 s._levelLoop, BoolText(s._levelRandom), score, LevelLengthTimer::Value(), progress, result));
    // The line above has already read the timer when its listener is told to stop.
    OnLevelFinish.Raise();
}

void MyAnalyticsManager::LevelWin(int score) {
    const Shared& s = shared;
    // A win has no progress argument; the line carries a fixed 100.
    Write(Format("Analytics - LevelWin: currentLevel: {0} levelName: {1} totalLevelsPlayed: {2} score: {3} time: {4} "
                 "progress: 100 levelDiff: {5}",
                 s._levelIncrementalNumber, s._levelOriginalNumber, s._totalLevelStartCounter, score,
                 LevelLengthTimer::Value(), s._levelDifficulty));
    OnLevelFinish.Raise();
}

void MyAnalyticsManager::LevelUp(int value) { Write(Format("Analytics - LevelUp: {0}", value)); }

void MyAnalyticsManager::Tutorial(int step) { Write(Format("Analytics - Tutorial: {0}", step)); }

// Only the name reaches the line; the parameter is dropped.
void MyAnalyticsManager::Log(const std::string& name, const std::string& /*param*/) {
    Write("Analytics - Log: " + name);
}

void MyAnalyticsManager::LogItemUpgrade() { Write("Analytics - Log: LogItemUpgrade"); }

void MyAnalyticsManager::SkinUnlockEvent(const std::string& skinName, const std::string& unlockType) {
    Write("SkinUnlockEvent: " + skinName + " " + unlockType);
}

void MyAnalyticsManager::AdsEvent(const std::string& name, const std::string& adType, const std::string& placement,
                                  const std::string& /*result*/, bool connection) {
    Write(Format("Ads Event: {0} {1} {2} {3}", name, adType, placement, BoolText(connection)));
}

}  // namespace tethrix
