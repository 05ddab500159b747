#include "e2e/Run.h"

#include <gtest/gtest.h>

using namespace tethrix::e2e;

// The engine demo runs 20 s with crates, a standing ragdoll and a walker that
// jumps the gap between two platforms both ways, and nothing in the log warns.
TEST(DemoScene, RunsTwentySecondsWithTheWalkerCrossingTheGapAndNoWarning) {
    RunResult r = RunTethrix({"--headless", "--scene", "scenes/demo_physics.json", "--seconds", "20", "--verbose",
                              "--data-dir", FreshFolder("demo").string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(r.Printed("Scene loaded: 0 demo_physics")) << r.output;
    EXPECT_TRUE(r.Printed("Walker: reached waypoint 1")) << r.output;  // across the gap
    EXPECT_GE(r.LinesStartingWith("Walker: reached waypoint 0").size(), 2u) << r.output;  // and back
    EXPECT_TRUE(r.LinesStartingWith("warning:").empty()) << r.output;
    EXPECT_TRUE(r.LinesStartingWith("error:").empty()) << r.output;
}
