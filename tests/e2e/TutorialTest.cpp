// The tutorials played by taps at a fixed seed on a fresh data folder, with the
// markers found on screen by their magenta (the template's tick colour, which
// nothing else in the levels has: the rope is a darker pink, the thrower
// violet). Tap points are window pixels (540x960, top-left), taken from
// screenshots of the same runs.

#include "e2e/Png.h"
#include "e2e/Run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace tethrix::e2e;

namespace {

struct Box {
    int x0, y0, x1, y1;  ///< window pixels, end exclusive
};

constexpr Box kWholeScreen{0, 0, 540, 960};

/// Marker pixels in `box`: the ticks' magenta #ff2bd6.
int Magenta(const Image& image, const Box& box) {
    return CountPixels(image, box.x0, box.y0, box.x1, box.y1, [](int r, int g, int b) {
        return std::abs(r - 0xff) <= 40 && std::abs(g - 0x2b) <= 40 && std::abs(b - 0xd6) <= 40;
    });
}

struct Play {
    RunResult run;
    Image shot;
};

/// Plays `scene` from a fresh data folder (or `dataDir`) by `taps` after the
/// tap that starts it, for `seconds`, and takes the last frame.
Play PlayByTaps(const std::string& name, const std::string& scene, const std::string& seconds,
                const std::vector<std::string>& taps, const std::string& dataDir = {}) {
    const auto folder = FreshFolder(name);
    std::vector<std::string> args = {"--headless", "--scene", scene, "--seed", "7", "--verbose",
                                     "--seconds", seconds, "--screenshot", (folder / "shot.png").string(),
                                     "--data-dir", dataDir.empty() ? (folder / "data").string() : dataDir,
                                     "--tap", "0.3:270,600"};
    for (const std::string& tap : taps) {
        args.push_back("--tap");
        args.push_back(tap);
    }
    Play play{RunTethrix(args), {}};
    play.shot = ReadPng(folder / "shot.png");
    return play;
}

// Level 1. Enemy0 at the first fight goes down to a drag to the player's feet
// and a leg pulled into the stone face; the player stands at the second fight
// from about 17 s, where the thrower's first barrel is in the air from about
// 18.5 s, coming at the player over the middle of the street.
const std::string kLevel1 = "scenes/level01.json";
const std::vector<std::string> kFirstFightOfLevel1 = {"5.0:270,480", "5.6:470,900", "8.0:285,515", "8.6:130,420"};
const std::string kHookTheBarrel = "19.2:295,385";
const std::string kHookTheThrower = "19.8:330,500";
constexpr Box kBarrelInFlight{200, 280, 400, 480};
const std::string kThrown = "TossObject: TossBarrel thrown";

// Level 2. The player stands at the first fight from about 4.5 s; the first
// lookout ledge is at the upper right. Enemy0 goes down to two drags (to the
// street at the player's feet, then an arm pulled to the street); the player
// walks on and stands at the second fight from about 16 s, Enemy1 on the left
// (head at 150,398, right thigh at 150,484) and the floor pad at the lower
// left (110,840). A head hooked to the floor is a tug, not a pull the enemy's
// parts would report, so it shows the markers come back whatever the pull does.
const std::string kLevel2 = "scenes/level02.json";
const std::vector<std::string> kEvade = {"5.0:380,225"};
const std::vector<std::string> kFirstFight = {"5.0:230,465", "5.6:470,900", "8.0:290,595", "8.6:270,430"};
const std::string kHookHeadOfEnemy1 = "17.0:150,398";
const std::string kHookFloorPad = "18.5:110,840";
const std::vector<std::string> kTearLegOfEnemy1 = {"17.0:145,515", "17.6:110,840"};
constexpr Box kLedge{280, 100, 500, 320};
constexpr Box kEnemy1{60, 340, 260, 640};
constexpr Box kFloorMarkerCentre{80, 825, 130, 875};  ///< around the floor pad's point, inside the big marker's ticks
constexpr Box kNearFloor{0, 600, 300, 960};

std::vector<std::string> Then(std::vector<std::string> taps, const std::vector<std::string>& more) {
    taps.insert(taps.end(), more.begin(), more.end());
    return taps;
}

}  // namespace

TEST(Tutorial, FirstLevelMarksTheThrowThenTheThrowerOnceTheThrowIsCaughtUntilItIsSentBack) {
    Play flying = PlayByTaps("throw", kLevel1, "19", kFirstFightOfLevel1);
    ASSERT_EQ(flying.run.exitCode, 0) << flying.run.output;
    ASSERT_TRUE(IsPhoneFrame(flying.shot));
    ASSERT_TRUE(flying.run.Printed("Dead Enemy0")) << flying.run.output;
    ASSERT_TRUE(flying.run.Printed(kThrown)) << flying.run.output;
    EXPECT_GT(Magenta(flying.shot, kBarrelInFlight), 500) << "a marker on the barrel in flight";
    EXPECT_EQ(Magenta(flying.shot, kWholeScreen), Magenta(flying.shot, kBarrelInFlight)) << "and nowhere else";

    Play caught = PlayByTaps("caught", kLevel1, "19.7", Then(kFirstFightOfLevel1, {kHookTheBarrel}));
    ASSERT_EQ(caught.run.exitCode, 0) << caught.run.output;
    ASSERT_TRUE(caught.run.Printed("Rope: head rope landed on Collider, hooked")) << caught.run.output;
    EXPECT_GT(Magenta(caught.shot, kWholeScreen), 2 * Magenta(flying.shot, kWholeScreen))
        << "the barrel's marker gave way to the big one on the thrower";

    Play sentBack = PlayByTaps("sent-back", kLevel1, "21", Then(kFirstFightOfLevel1, {kHookTheBarrel, kHookTheThrower}));
    ASSERT_EQ(sentBack.run.exitCode, 0) << sentBack.run.output;
    ASSERT_TRUE(sentBack.run.Printed("TossObject: TossBarrel broke")) << sentBack.run.output;
    ASSERT_TRUE(sentBack.run.Printed("Dead Enemy1")) << sentBack.run.output;
    EXPECT_EQ(Magenta(sentBack.shot, kWholeScreen), 0) << "the barrel struck the thrower and its marker is gone";
}

TEST(Tutorial, SecondLevelMarksTheLedgeToEvadeToUntilThePlayerHopsThere) {
    Play shown = PlayByTaps("evade-shown", kLevel2, "5", {});
    ASSERT_EQ(shown.run.exitCode, 0) << shown.run.output;
    ASSERT_TRUE(IsPhoneFrame(shown.shot));
    EXPECT_TRUE(shown.run.Printed("Activate")) << shown.run.output;
    EXPECT_GT(Magenta(shown.shot, kLedge), 500) << "a marker on the ledge";
    EXPECT_EQ(Magenta(shown.shot, kWholeScreen), Magenta(shown.shot, kLedge)) << "and nowhere else";

    Play evaded = PlayByTaps("evaded", kLevel2, "7.5", kEvade);
    ASSERT_EQ(evaded.run.exitCode, 0) << evaded.run.output;
    ASSERT_TRUE(evaded.run.Printed("PointLinkMover: hop lands on Ledge0")) << evaded.run.output;
    EXPECT_EQ(Magenta(evaded.shot, kWholeScreen), 0) << "the marker is gone once the player linked there";
}

TEST(Tutorial, SecondLevelMarksTheEnemyThenTheFloorOnceAPartIsHookedAndTheEnemyAgainOnceTheFloorIsHooked) {
    Play parts = PlayByTaps("parts", kLevel2, "16.5", kFirstFight);
    ASSERT_EQ(parts.run.exitCode, 0) << parts.run.output;
    ASSERT_TRUE(parts.run.Printed("Dead Enemy0")) << parts.run.output;
    ASSERT_TRUE(parts.run.Printed("Player: arrived at Fight1")) << parts.run.output;
    EXPECT_GT(Magenta(parts.shot, kEnemy1), 1500) << "markers on the enemy's hips and head";
    EXPECT_EQ(Magenta(parts.shot, kNearFloor), 0) << "the floor marker waits hidden";

    Play floor = PlayByTaps("floor", kLevel2, "18.5", Then(kFirstFight, {kHookHeadOfEnemy1}));
    ASSERT_EQ(floor.run.exitCode, 0) << floor.run.output;
    ASSERT_TRUE(floor.run.Printed("Rope: head rope landed on Head, hooked")) << floor.run.output;
    EXPECT_EQ(Magenta(floor.shot, kEnemy1), 0) << "the part markers gave way";
    EXPECT_GT(Magenta(floor.shot, kFloorMarkerCentre), 300) << "to the big marker on the floor pad";

    Play tugged = PlayByTaps("tugged", kLevel2, "19.5", Then(kFirstFight, {kHookHeadOfEnemy1, kHookFloorPad}));
    ASSERT_EQ(tugged.run.exitCode, 0) << tugged.run.output;
    ASSERT_TRUE(tugged.run.Printed("RopeController: pair connected, Head and Street1")) << tugged.run.output;
    EXPECT_EQ(Magenta(tugged.shot, kNearFloor), 0) << "the floor marker is gone";
    EXPECT_GT(Magenta(tugged.shot, kEnemy1), 1500) << "and the part markers are back on the enemy";

    Play killed = PlayByTaps("killed", kLevel2, "18.8", Then(kFirstFight, kTearLegOfEnemy1));
    ASSERT_EQ(killed.run.exitCode, 0) << killed.run.output;
    ASSERT_TRUE(killed.run.Printed("Dead Enemy1")) << killed.run.output;
    EXPECT_EQ(Magenta(killed.shot, kWholeScreen), 0) << "the enemy's death takes every marker away";
}

// Advancing past a level marks its tutorial done; losing does not. The first
// level is won from the build list (the player goes on to level 2), the second
// played alone; then each is replayed to where its first marker shows.
TEST(Tutorial, EachLevelIsTaughtUntilThePlayerHasWonItOnce) {
    struct Case {
        const char* name;
        std::vector<std::string> firstAttempt;
        std::string scene, seconds;
        std::vector<std::string> taps;
        std::string reached;  ///< printed once the replay is where the first marker would show
        Box marker;
        bool taughtAgain;
    };
    const Case cases[] = {
        {"level 1 won", {"--autoplay", "win"}, kLevel1, "19", kFirstFightOfLevel1, kThrown, kBarrelInFlight, false},
        {"level 1 lost", {"--autoplay", "lose"}, kLevel1, "19", kFirstFightOfLevel1, kThrown, kBarrelInFlight, true},
        {"level 2 won", {"--scene", kLevel2, "--autoplay", "win"}, kLevel2, "5", {}, "Aggro Enemy0", kLedge, false},
        {"level 2 lost", {"--scene", kLevel2, "--autoplay", "lose"}, kLevel2, "5", {}, "Aggro Enemy0", kLedge, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string data = (FreshFolder("verdict-" + std::to_string(++n)) / "data").string();
        std::vector<std::string> first = {"--headless", "--attempts", "1", "--data-dir", data};
        first.insert(first.end(), c.firstAttempt.begin(), c.firstAttempt.end());
        RunResult verdict = RunTethrix(first);
        ASSERT_EQ(verdict.exitCode, 0) << verdict.output;
        Play replay = PlayByTaps("replay-" + std::to_string(n), c.scene, c.seconds, c.taps, data);
        ASSERT_EQ(replay.run.exitCode, 0) << replay.run.output;
        ASSERT_TRUE(replay.run.Printed(c.reached)) << replay.run.output;
        EXPECT_EQ(Magenta(replay.shot, c.marker) > 500, c.taughtAgain) << Magenta(replay.shot, c.marker);
    }
}
