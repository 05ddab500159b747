#include "e2e/Png.h"
#include "e2e/Run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tethrix::e2e;

namespace {

// The explosive test level by taps (540x960 window pixels, top-left): the first
// tap starts play, the head rope goes on the gas tank standing before the two
// stompers, the trail rope on the left stomper's hip. The tank flies into it
// and goes off among both.
std::vector<std::string> Blast(const std::string& folder) {
    return {"--headless", "--scene", "scenes/test_blow.json", "--seed", "3", "--verbose", "--data-dir",
            FreshFolder(folder).string(), "--tap", "1:270,480", "--tap", "2:270,560", "--tap", "3:160,470"};
}

}  // namespace

// Pulled into one stomper of a pair, the tank strikes it and blasts both: each
// loses limbs, both die, and the wave is over.
TEST(Explosive, AGasTankPulledIntoOneOfTwoStompersBlowsLimbsOffBoth) {
    std::vector<std::string> args = Blast("blast-data");
    args.insert(args.end(), {"--seconds", "6"});
    RunResult r = RunTethrix(args);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(r.Printed("Rope: head rope landed on GasTank")) << r.output;
    EXPECT_TRUE(r.Printed("RopeController: pair connected, GasTank")) << r.output;
    for (const std::string enemy : {"Enemy0", "Enemy1"}) {
        int limbs = 0;
        for (const std::string& line : r.LinesStartingWith("Disconnect "))
            limbs += line.ends_with(" of " + enemy);
        EXPECT_GE(limbs, 2) << enemy << " loses limbs in the blast\n" << r.output;
        EXPECT_TRUE(r.Printed("Dead " + enemy)) << r.output;
    }
}

// The moment the tank goes off: a bright fireball over the street where the
// left stomper stood, the right one flashed white by the blast beside it.
TEST(Explosive, TheBlastShowsAFireballAmongTheEnemies) {
    const auto shot = FreshFolder("blast-shot") / "blast.png";
    std::vector<std::string> args = Blast("blast-shot-data");
    args.insert(args.end(), {"--frames", "226", "--screenshot", shot.string()});
    RunResult r = RunTethrix(args);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(r.Printed("Disconnect ")) << "the blast came before the frame\n" << r.output;
    Image image = ReadPng(shot);
    ASSERT_TRUE(IsPhoneFrame(image));
    const auto fire = [](int red, int green, int blue) {
        return red > 200 && green > 120 && green < 215 && blue < 110 && red - blue > 120;
    };
    const auto flashed = [](int red, int green, int blue) { return red > 225 && green > 215 && blue > 205; };
    EXPECT_GT(CountPixels(image, 40, 330, 330, 650, fire), 8000) << "the fireball over the left stomper";
    EXPECT_GT(CountPixels(image, 330, 380, 430, 570, flashed), 800) << "the right stomper flashes white";
}
