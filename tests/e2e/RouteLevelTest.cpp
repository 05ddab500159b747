#include "e2e/Run.h"

#include <gtest/gtest.h>

using namespace tethrix::e2e;

// The route test level played by taps: the first starts play, the next fire a
// rope pair at the walls while the player walks to the finish across the jump.
TEST(RouteLevel, TapsStartPlayFireRopesAndTheWalkAcrossTheJumpWins) {
    RunResult r = RunTethrix({"--headless", "--scene", "scenes/test_route.json", "--seconds", "15", "--tap",
                              "0.3:270,600", "--tap", "1.0:40,450", "--tap", "1.6:500,450", "--data-dir",
                              FreshFolder("route").string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.LinesStartingWith("Analytics - LevelStart:").size(), 1u) << r.output;
    EXPECT_TRUE(r.Printed("\nWinGame\n")) << r.output;
    EXPECT_TRUE(r.LinesStartingWith("error:").empty()) << r.output;
}
