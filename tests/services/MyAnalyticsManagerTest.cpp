/*
 * Checks the analytics calls by the log lines they leave and the counters they store. Most tests
 * call MakeServices, which builds the services object and runs one frame, then drive the static
 * calls of MyAnalyticsManager and read back from log and prefs. One stored counter grows with the
 * starts in total, the other when a start brings a level name unlike the stored previous one. A
 * test that acts out an earlier run of the app fills prefs before MakeServices, and tests of the
 * level timer move the clock with StepSeconds or Step.
 */
#include "platform/scene/Time.h"
#include "services/ServicesFixture.h"

#include <gmock/gmock.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

using namespace tethrix;
using namespace tethrix::platform;
using tethrix::testing::ServicesFixture;

namespace {

using MyAnalyticsManagerTest = ServicesFixture;

TEST_F(MyAnalyticsManagerTest, ALevelStartIsCountedStoredAndReported) {
    MakeServices();
    MyAnalyticsManager::LevelStart("level3", "default", "easy");
    EXPECT_EQ(log.StartingWith("Analytics - LevelStart:"),
              (std::vector<std::string>{"Analytics - LevelStart: currentLevel: 1 levelName: level3 totalLevelsPlayed: 1 "
                                        "levelLoop: 1 levelDiff: easy levelRandom: False"}));
    EXPECT_EQ(prefs->GetInt("Analytics_TotalLevelStartCounter"), 1);
    EXPECT_EQ(prefs->GetInt("Analytics_LevelIncrementalNumber"), 1);
    EXPECT_EQ(prefs->GetString("Analytics_LevelPreviousNumber"), "level3");
}

// The name is compared with the previous start alone, not with all names seen. The starts level1,
// level1, level2, level1 therefore give the level numbers 1, 1, 2, 3, while the total runs 1, 2,
// 3, 4.
TEST_F(MyAnalyticsManagerTest, ReplayingTheSameLevelCountsAnAttemptButNoNewLevel) {
    MakeServices();
    for (const char* name : {"level1", "level1", "level2", "level1"}) MyAnalyticsManager::LevelStart(name, "default", "easy");
    auto lines = log.StartingWith("Analytics - LevelStart:");
    ASSERT_EQ(lines.size(), 4u);
    // The first 80 characters end with the first letter of levelLoop, so the cut still proves that
    // the total is the single digit 2, and it leaves the loop and random values out of this test.
    EXPECT_EQ(lines[1].substr(0, 80), "Analytics - LevelStart: currentLevel: 1 levelName: level1 totalLevelsPlayed: 2 l");
    EXPECT_EQ(lines[3].substr(0, 80), "Analytics - LevelStart: currentLevel: 3 levelName: level1 totalLevelsPlayed: 4 l");
}

TEST_F(MyAnalyticsManagerTest, CountersContinueFromTheStoreAfterARestartOfTheApp) {
    prefs->SetInt("Analytics_TotalLevelStartCounter", 10);
    prefs->SetInt("Analytics_LevelIncrementalNumber", 6);
    prefs->SetString("Analytics_LevelPreviousNumber", "level6");
    MakeServices();
    // The name equals the stored one, so the level number stays 6 while the total goes from 10 to
    // 11.
    MyAnalyticsManager::LevelStart("level6", "default", "easy");
    EXPECT_TRUE(log.Contains("Analytics - LevelStart: currentLevel: 6 levelName: level6 totalLevelsPlayed: 11 "
                             "levelLoop: 1 levelDiff: easy levelRandom: False"));
}

// Both counters must stop at INT_MAX, since adding one to it would overflow a signed int. No
// previous name is stored, so level7 is a new level and would otherwise raise both.
TEST_F(MyAnalyticsManagerTest, CountersAtTheLargestIntStayThere) {
    prefs->SetInt("Analytics_TotalLevelStartCounter", INT_MAX);
    prefs->SetInt("Analytics_LevelIncrementalNumber", INT_MAX);
    MakeServices();
    // With one unique level the loop is as large as it can get: the level number divided by 1,
    // plus 1, would be past INT_MAX, so the loop has to stop there too.
    MyAnalyticsManager::SetUniqueLevelsCount(1);
    MyAnalyticsManager::LevelStart("level7", "default", "easy");
    EXPECT_EQ(prefs->GetInt("Analytics_TotalLevelStartCounter"), INT_MAX);
    EXPECT_EQ(prefs->GetInt("Analytics_LevelIncrementalNumber"), INT_MAX);
    EXPECT_THAT(log.Lines().back(), ::testing::HasSubstr(std::to_string(INT_MAX) + " levelLoop: " + std::to_string(INT_MAX)));
    MyAnalyticsManager::SetUniqueLevelsCount(0);
}

TEST_F(MyAnalyticsManagerTest, LoopAndRandomFollowTheNumberOfUniqueLevels) {
    MakeServices();
    MyAnalyticsManager::SetUniqueLevelsCount(2);
    for (const char* name : {"a", "b", "c", "d", "e"}) MyAnalyticsManager::LevelStart(name, "default", "easy");
    auto lines = log.StartingWith("Analytics - LevelStart:");
    // The loops match the level number divided by 2 in whole numbers, plus 1: level 1 gives 0 + 1
    // = 1, level 2 gives 1 + 1 = 2, level 3 gives 2 and level 4 gives 3. Random turns True at
    // level 3, the first one beyond the two unique levels.
    const std::vector<std::string> ends = {"levelLoop: 1 levelDiff: easy levelRandom: False",
                                           "levelLoop: 2 levelDiff: easy levelRandom: False",
                                           "levelLoop: 2 levelDiff: easy levelRandom: True",
                                           "levelLoop: 3 levelDiff: easy levelRandom: True",
                                           "levelLoop: 3 levelDiff: easy levelRandom: True"};
    ASSERT_EQ(lines.size(), ends.size());
    for (std::size_t i = 0; i < ends.size(); ++i) EXPECT_TRUE(lines[i].ends_with(ends[i])) << lines[i];
    // A count of zero must not be divided by: the loop is then reported as 1, while the sixth new
    // level is still marked random.
    MyAnalyticsManager::SetUniqueLevelsCount(0);
    MyAnalyticsManager::LevelStart("f", "default", "easy");
    EXPECT_TRUE(log.Lines().back().ends_with("levelLoop: 1 levelDiff: easy levelRandom: True")) << log.Lines().back();
}

TEST_F(MyAnalyticsManagerTest, AFailureCarriesTheWholeSecondsOfPlayTheProgressAndTheResult) {
    MakeServices();
    MyAnalyticsManager::LevelStart("level2", "default", "easy");
    StepSeconds(12.5f);
    // Integer arithmetic makes this 300 / 7 = 42, the progress expected in the line below.
    MyAnalyticsManager::LevelFailed(3 * 100 / 7, 0);
    // Three more seconds after the failure must not change the timer, which stays at the 12 whole
    // seconds of the 12.5 played.
    StepSeconds(3);
    EXPECT_EQ(LevelLengthTimer::Value(), 12);
    EXPECT_EQ(log.StartingWith("Analytics - LevelFailed:"),
              (std::vector<std::string>{"Analytics - LevelFailed: currentLevel: 1 levelName: level2 totalLevelsPlayed: 1 "
                                        "levelDiff: easy levelLoop: 1 levelRandom: False score: 0 time: 12 "
                                        "progress: 42Result: lose"}));
}

TEST_F(MyAnalyticsManagerTest, AWinIsReportedWithItsTimeAndTheTimerRestartsWithTheNextStart) {
    MakeServices();
    MyAnalyticsManager::LevelStart("level2", "default", "easy");
    StepSeconds(5.2f);
    // No progress is passed in, yet the win line carries 100. The 5.2 seconds played are cut to 5.
    MyAnalyticsManager::LevelWin(0);
    EXPECT_EQ(log.Lines().back(), "Analytics - LevelWin: currentLevel: 1 levelName: level2 totalLevelsPlayed: 1 "
                                  "score: 0 time: 5 progress: 100 levelDiff: easy");
    MyAnalyticsManager::LevelStart("level3", "default", "easy");
    // Read without a frame in between, so the start itself has to put the timer back to zero.
    EXPECT_EQ(LevelLengthTimer::Value(), 0);
    StepSeconds(1.1f);
    EXPECT_EQ(LevelLengthTimer::Value(), 1);
}

TEST_F(MyAnalyticsManagerTest, TheLevelTimerCountsGameTimeSoAPauseStopsIt) {
    MakeServices();
    MyAnalyticsManager::LevelStart("level2", "default", "easy");
    StepSeconds(2.5f);
    Time::SetScale(0);
    // These 600 frames would be ten seconds at normal speed and make the result 13. Without them
    // it is 2.5 + 1 = 3.5 seconds, cut to 3. Frames are counted here because StepSeconds waits for
    // game time, which stands still at scale 0.
    Step(600);
    Time::SetScale(1);
    StepSeconds(1);
    EXPECT_EQ(LevelLengthTimer::Value(), 3);
}

TEST_F(MyAnalyticsManagerTest, ARestartIsReportedOnceAndTheNextStartIsNotRandom) {
    MakeServices();
    MyAnalyticsManager::SetUniqueLevelsCount(1);
    MyAnalyticsManager::LevelStart("a", "default", "easy");
    MyAnalyticsManager::LevelStart("b", "default", "easy");
    // This call and the two failures after it must leave two failure lines in all: the first ends
    // in restart, and the second is back to lose, so the restart does not stick.
    MyAnalyticsManager::LevelRestart();
    MyAnalyticsManager::LevelFailed(0, 0);
    // Starting b again after the restart must give levelRandom False, although the count is one
    // unique level and b was the second level.
    MyAnalyticsManager::LevelStart("b", "default", "easy");
    MyAnalyticsManager::LevelFailed(0, 0);
    auto failures = log.StartingWith("Analytics - LevelFailed:");
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_TRUE(failures[0].ends_with("Result: restart"));
    EXPECT_TRUE(failures[1].ends_with("levelRandom: False score: 0 time: 0 progress: 0Result: lose")) << failures[1];
}

// No MakeServices here: the start has to read the stored 10 by itself and write 11, rather than
// begin again from zero.
TEST_F(MyAnalyticsManagerTest, AStartBeforeAnyManagerExistsKeepsTheStoredCounters) {
    prefs->SetInt("Analytics_TotalLevelStartCounter", 10);
    MyAnalyticsManager::LevelStart("level1", "default", "easy");
    EXPECT_EQ(prefs->GetInt("Analytics_TotalLevelStartCounter"), 11);
}

TEST_F(MyAnalyticsManagerTest, PlainReportsAreSingleLines) {
    // The reports are wrapped in functions so that nothing is logged until the loop runs them. The
    // expected lines also fix what is left out: open does not appear in the Log line, nor ok in
    // the ads line.
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[] { MyAnalyticsManager::LevelUp(4); }, "Analytics - LevelUp: 4"},
        {[] { MyAnalyticsManager::Tutorial(2); }, "Analytics - Tutorial: 2"},
        {[] { MyAnalyticsManager::Log("shop", "open"); }, "Analytics - Log: shop"},
        {[] { MyAnalyticsManager::LogItemUpgrade(); }, "Analytics - Log: LogItemUpgrade"},
        {[] { MyAnalyticsManager::SkinUnlockEvent("red", "coins"); }, "SkinUnlockEvent: red coins"},
        {[] { MyAnalyticsManager::AdsEvent("video_ads_watch", "rewarded", "bonus", "ok", false); },
         "Ads Event: video_ads_watch rewarded bonus False"},
    };
    for (auto& [report, line] : cases) {
        // Clearing first lets the comparison cover the whole log, so a second line from the same
        // report would fail the case.
        log.Clear();
        report();
        EXPECT_EQ(log.Lines(), (std::vector<std::string>{line}));
    }
}

}  // namespace
