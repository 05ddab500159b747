#include "e2e/Run.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace tethrix::e2e;

// A player's run from a fresh data folder: tap to play level 1, reach the
// finish, press Continue on the victory window, and level 2 starts; its win
// screen's Continue leads on to level 3.
TEST(LevelFlow, TappingThroughTheFirstLevelsWinsAndAdvances) {
    auto data = FreshFolder("flow");
    RunResult r = RunTethrix({"--headless", "--seconds", "30", "--data-dir", data.string(), "--tap", "1:270,700",
                              "--tap", "13:270,760", "--tap", "15:270,700", "--tap", "28:270,760"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto loads = r.LinesStartingWith("Scene loaded: ");
    ASSERT_EQ(loads.size(), 4u) << r.output;
    EXPECT_EQ(loads[1], "Scene loaded: 1 level01");
    EXPECT_EQ(loads[2], "Scene loaded: 2 level02");
    EXPECT_EQ(loads[3], "Scene loaded: 3 level03");
    EXPECT_EQ(r.LinesStartingWith("Analytics - LevelStart: currentLevel: 2 ").size(), 1u) << r.output;
    EXPECT_TRUE(r.LinesStartingWith("error:").empty()) << r.output;

    // The level counter was saved: a new run starts at level 3.
    RunResult again = RunTethrix({"--headless", "--frames", "5", "--data-dir", data.string()});
    EXPECT_TRUE(again.Printed("Scene loaded: 3 level03")) << again.output;
}

// Level 3 holds a wave of two stompers. Left alone they beat the player; the
// losing window's Restart reports the failure and plays the same level again.
TEST(LevelFlow, EnemiesLeftAloneWinAndRestartReplaysTheLevel) {
    auto data = FreshFolder("loss");
    {
        std::ofstream prefs(data / "preferences.json");
        prefs << R"({ "ints": { "levelKey": 3, "levelIdKey": 3 }, "floats": {}, "strings": {} })";
    }
    RunResult r = RunTethrix({"--headless", "--seconds", "40", "--data-dir", data.string(), "--tap", "1:270,700",
                              "--tap", "30:270,760"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto failed = r.LinesStartingWith("Analytics - LevelFailed: ");
    ASSERT_EQ(failed.size(), 1u) << r.output;
    EXPECT_NE(failed[0].find(" levelName: level03 "), std::string::npos) << failed[0];
    EXPECT_NE(failed[0].find(" progress: 0Result: lose"), std::string::npos) << failed[0];
    auto loads = r.LinesStartingWith("Scene loaded: ");
    ASSERT_EQ(loads.size(), 3u) << r.output;
    EXPECT_EQ(loads[1], "Scene loaded: 3 level03");
    EXPECT_EQ(loads[2], "Scene loaded: 3 level03");
}
