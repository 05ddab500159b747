#include "e2e/Run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tethrix::e2e;

// (Winning and advancing through the levels, and the build-list order, are
// played by the autoplay in AutoplayTest.cpp.)

// A real loss, as a player who only starts the level has it: the first wave
// beats the player, the losing window opens, and a press of its Restart button
// reports the failure (no enemy killed) and plays the same level again. The
// presses at the button land on the floor until the window is there.
TEST(LevelFlow, EnemiesLeftAloneWinAndRestartReplaysTheLevel) {
    std::vector<std::string> args = {"--headless", "--seconds", "40", "--data-dir", FreshFolder("loss").string(),
                                     "--tap", "1:270,600"};
    for (int second = 12; second <= 40; second += 2) {
        args.push_back("--tap");
        args.push_back(std::to_string(second) + ":270,760");
    }
    RunResult r = RunTethrix(args);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto failed = r.LinesStartingWith("Analytics - LevelFailed: ");
    ASSERT_GE(failed.size(), 1u) << r.output;
    EXPECT_NE(failed[0].find(" levelName: level01 "), std::string::npos) << failed[0];
    EXPECT_NE(failed[0].find(" progress: 0Result: lose"), std::string::npos) << failed[0];
    auto loads = r.LinesStartingWith("Scene loaded: ");
    ASSERT_GE(loads.size(), 3u) << r.output;
    for (std::size_t i = 1; i < loads.size(); ++i) EXPECT_EQ(loads[i], "Scene loaded: 1 level01");
    EXPECT_EQ(loads.size() - 2, failed.size()) << "every Restart reloads the level once";
    EXPECT_TRUE(r.LinesStartingWith("Analytics - LevelWin: ").empty()) << r.output;
}
