#include "e2e/Png.h"
#include "e2e/Run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tethrix::e2e;

namespace {

// The route test level, played by taps in window pixels: the first tap starts
// play and the player walks a few steps to the fight's stand point, where a
// stomper waits at the edge of the gap.
const std::vector<std::string> kStart = {"--headless", "--scene", "scenes/test_route.json", "--seed", "7",
                                         "--tap", "0.3:270,600"};
std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

/// Whether `lines` appear in `output` in this order (other lines may come between).
::testing::AssertionResult PrintedInOrder(const std::string& output, const std::vector<std::string>& lines) {
    std::size_t from = 0;
    for (const std::string& line : lines) {
        const std::size_t at = output.find("\n" + line + "\n", from);
        if (at == std::string::npos)
            return ::testing::AssertionFailure() << "missing, or out of order: \"" << line << "\"\n" << output;
        from = at + line.size() + 1;  // the newline ending the line found
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

// The whole level by taps: a rope at the ledge hops the player up there while
// the stomper stands; from the ledge a rope pair hooks the stomper's hip and
// the far platform's face and drags it into the gap, where it falls to its
// death; the player hops back down, walks to the gap, jumps it and wins.
TEST(RouteLevel, RopesHopThePlayerUpAndDragTheStomperIntoTheGapThenTheWalkOnWins) {
    RunResult r = RunTethrix(With(kStart, {"--tap", "1.8:270,320",  // the ledge ahead, from the stand point
                                           "--tap", "4.4:324,860",  // the stomper's hip, from the ledge
                                           "--tap", "5.0:270,600",  // the far platform's face across the gap
                                           "--seconds", "20", "--verbose", "--data-dir", FreshFolder("route").string()}));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.LinesStartingWith("Analytics - LevelStart:").size(), 1u) << r.output;
    EXPECT_TRUE(PrintedInOrder(r.output, {
                                             "Player: arrived at Stand1",
                                             "Aggro Stomper",
                                             "PointLinkMover: hop to Move Point of Ledge",
                                             "Rope: head rope landed on Platform, hooked",
                                             "PointLinkMover: hop lands on Ledge",
                                             "Rope: head rope landed on Hips, hooked",
                                             "RopeController: pair connected, Hips and PlatformB",
                                             "Rope: trail rope landed on PlatformB",
                                             "Dead Stomper",
                                             "PointLinkMover: hop to Return Point of Ledge",
                                             "Player: off route point Ledge",
                                             "AgentLinkMover: jump across an off-mesh link",
                                             "Player: arrived at Stand2",
                                             "WinGame",
                                         }));
    EXPECT_EQ(r.LinesStartingWith("Dead ").size(), 1u) << r.output;
    EXPECT_TRUE(r.LinesStartingWith("error:").empty()) << r.output;
    EXPECT_TRUE(r.LinesStartingWith("warning:").empty()) << "the player never leaves the mesh\n" << r.output;
}

// A frame at the fight's stand point, a head rope stretched from the hand to
// the stomper: the hand holding the launcher, the drawn rope and the ledge's
// highlight (in reach, at the top of its pulse) all show, each in its colour.
TEST(RouteLevel, TheFrameShowsTheHandTheRopeAndTheHighlightOfTheLedgeInReach) {
    auto dir = FreshFolder("route-shot");
    auto shot = dir / "shot.png";
    RunResult run = RunTethrix(With(kStart, {"--tap", "2.2:292,560",  // the stomper's hip
                                             "--seconds", "3", "--screenshot", shot.string(), "--data-dir",
                                             (dir / "data").string()}));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Image image = ReadPng(shot);
    ASSERT_TRUE(IsPhoneFrame(image));

    auto deepBlue = [](int r, int g, int b) { return r < 90 && b > 150 && b > g + 50; };
    auto skinTone = [](int r, int g, int b) { return r > 170 && g > 110 && g < 200 && b < 150 && r > b + 60; };
    auto magenta = [](int r, int g, int b) { return r > 130 && g < 70 && b > 50 && r > b + 40; };
    auto cyan = [](int r, int g, int b) { return g > 170 && g > b + 5 && r < g - 60; };  // greener than the sky

    // The launcher's barrel and the hand, at the bottom right...
    const int launcher = CountPixels(image, 300, 640, 540, 960, deepBlue);
    const int hand = CountPixels(image, 300, 640, 540, 960, skinTone);
    EXPECT_GT(launcher, 2000);
    EXPECT_GT(hand, 1000);
    // ...leave most of the frame to the level.
    EXPECT_LT(launcher + hand, 540 * 960 / 20);
    // The rope, on its way from the muzzle to the stomper's hip.
    EXPECT_GT(CountPixels(image, 260, 560, 400, 700, magenta), 1000) << "drawn rope";
    // The ledge overhead, pulsing.
    EXPECT_GT(CountPixels(image, 0, 240, 540, 440, cyan), 10000) << "highlighted ledge";
}
