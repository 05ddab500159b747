#include "e2e/Run.h"

#include <gtest/gtest.h>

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
