#include "e2e/Png.h"
#include "e2e/Run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace tethrix::e2e;

namespace {

// The fight test level played by taps at a fixed seed, so every ragdoll lands
// where it did when the tap points were taken from the camera. The first tap
// starts play; the player stands at the first wave from about 4.5 s. Then rope
// pairs, head rope first, each aimed in window pixels (540x960, top-left):
const std::vector<std::string> kStart = {"--tap", "0.3:270,600"};
const std::vector<std::string> kTugHeadOfA = {"--tap", "5.2:191,485", "--tap", "5.8:65,505"};     // to the left wall
const std::vector<std::string> kDragHipOfA = {"--tap", "7.5:191,544", "--tap", "8.0:65,505"};     // into the left wall
const std::vector<std::string> kTearArmOfB = {"--tap", "9.5:338,536", "--tap", "10.0:475,505"};   // toward the right wall
const std::vector<std::string> kPullHeadOfB = {"--tap", "11.0:360,485", "--tap", "11.5:475,505"};  // to the right wall
// At the second wave, from about 17.5 s: the brute's helmet, then its hip, to the left wall.
const std::vector<std::string> kKnockOffHelmet = {"--tap", "18.2:140,381", "--tap", "18.7:40,470"};
const std::vector<std::string> kTugHipOfBrute = {"--tap", "19.7:140,540", "--tap", "20.2:40,470"};

std::vector<std::string> Fight(const std::string& folder, const std::string& seconds,
                               const std::vector<std::vector<std::string>>& pairs) {
    std::vector<std::string> args = {"--headless", "--scene", "scenes/test_fight.json", "--seed", "7", "--verbose",
                                     "--seconds", seconds, "--data-dir", FreshFolder(folder).string()};
    args.insert(args.end(), kStart.begin(), kStart.end());
    for (const auto& pair : pairs) args.insert(args.end(), pair.begin(), pair.end());
    return args;
}

/// The lines the run printed, in order.
std::vector<std::string> Lines(const RunResult& r) { return r.LinesStartingWith(""); }

/// Where `line` was printed first, or -1.
long IndexOf(const std::vector<std::string>& lines, const std::string& line) {
    const auto at = std::find(lines.begin(), lines.end(), line);
    return at == lines.end() ? -1 : at - lines.begin();
}

}  // namespace

// The whole first wave pulled apart: the head tug leaves StomperA standing with
// half its health, the hip drag slams it into the wall and kills it, StomperB
// loses its right arm and dies to a head pull; the second wave then turns
// aggressive once the player has walked on to it, the brute's helmet comes off
// without hurting it and a pull on its big hip only tugs it.
TEST(Fight, RopePairsTugDragAndTearTheFirstWaveApartAndTheSecondWaveComesOn) {
    RunResult r = RunTethrix(Fight("fight", "22.5", {kTugHeadOfA, kDragHipOfA, kTearArmOfB, kPullHeadOfB,
                                                     kKnockOffHelmet, kTugHipOfBrute}));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.LinesStartingWith("Analytics - LevelStart:").size(), 1u) << r.output;
    EXPECT_TRUE(r.LinesStartingWith("error:").empty()) << r.output;

    const std::vector<std::string> lines = Lines(r);
    // Each step is found after the one before it.
    const std::vector<std::string> story = {
        "Aggro StomperA",
        "Aggro StomperB",
        "RopeController: pair connected, Head and WallLeft",
        "Hit StomperA with 100 damage",  // the tug: 100 left, still standing
        "RopeController: pair connected, Hips and WallLeft",
        "Hit StomperA with 100 damage",  // the drag ends against the wall
        "Dead StomperA",
        "Disconnect UpperArm.R of StomperB",
        "Hit StomperB with 100 damage",
        "RopeController: pair connected, Head and WallRight",
        "Hit StomperB with 100 damage",  // the pull that kills drags it first
        "Dead StomperB",
        "Player: arrived at Stand2",
        "Aggro Brute",
        "Aggro Striker",
        "RopeController: pair connected, Helmet and WallLeft",
        "RopeController: pair connected, Hips and WallLeft",
        "Hit Brute with 100 damage",
    };
    auto from = lines.begin();
    for (const std::string& step : story) {
        from = std::find(from, lines.end(), step);
        ASSERT_NE(from, lines.end()) << "missing, or out of order: " << step << "\n" << r.output;
    }
    EXPECT_EQ(IndexOf(lines, "LoseGame"), -1) << "the player survives the first wave\n" << r.output;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Dead StomperA"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Hit Brute with 100 damage"), 1) << "armour costs nothing";
    EXPECT_EQ(IndexOf(lines, "Dead Brute"), -1) << "a tug leaves the brute standing";
}

// Only StomperA is dealt with; StomperB, left alone, stomps the player to death.
TEST(Fight, AStomperLeftAloneStompsThePlayerToDeathAndTheLevelIsLost) {
    RunResult r = RunTethrix(Fight("lost", "30", {kTugHeadOfA, kDragHipOfA}));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::vector<std::string> lines = Lines(r);
    EXPECT_NE(IndexOf(lines, "Dead StomperA"), -1) << r.output;
    EXPECT_EQ(IndexOf(lines, "Dead StomperB"), -1) << r.output;
    const long end = IndexOf(lines, "EndGame"), lose = IndexOf(lines, "LoseGame");
    ASSERT_NE(end, -1) << r.output;
    EXPECT_GT(lose, end) << "OnEndGame comes before OnLoseGame\n" << r.output;
    EXPECT_EQ(IndexOf(lines, "WinGame"), -1) << r.output;
    EXPECT_EQ(IndexOf(lines, "Aggro Brute"), -1) << "the second wave never comes\n" << r.output;
}

// Mid-fight, after StomperA died against the wall and StomperB lost its arm:
// the grey ragdoll and the grey arm lie on the street while StomperB, red and
// alive, announces a stomp with its danger area.
TEST(Fight, MidFightTheFrameShowsTheGreyDeadAndTheTornLimbAndADangerArea) {
    const auto shot = FreshFolder("fight-shot") / "fight.png";
    std::vector<std::string> args = Fight("fight-shot-data", "12", {kTugHeadOfA, kDragHipOfA, kTearArmOfB});
    args.insert(args.end(), {"--screenshot", shot.string()});
    RunResult r = RunTethrix(args);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(r.Printed("Disconnect UpperArm.R of StomperB")) << r.output;
    Image image = ReadPng(shot);
    ASSERT_TRUE(IsPhoneFrame(image));

    const auto count = [&image](int x0, int y0, int x1, int y1, const auto& match) {
        return CountPixels(image, x0, y0, x1, y1, match);
    };
    // The dead material's cool grey, lit: no other surface of the street is a
    // grey with more blue than red (walls and sand are warm, the sky far bluer).
    const auto deadGrey = [](int red, int green, int blue) {
        return red > 60 && red < 200 && std::abs(red - green) < 12 && blue - red >= 3 && blue - red < 25;
    };
    // The danger area: its yellow-to-red blended over the sand.
    const auto dangerArea = [](int red, int green, int blue) {
        return red > 230 && green > 110 && green < 200 && blue < 150 && green - blue > 20;
    };
    // StomperB's red body.
    const auto stomperRed = [](int red, int green, int blue) { return red > 150 && green < 90 && blue < 90; };
    // On the street, away from the walls' far ends (in shade, they are a cool
    // grey too) and from the player's launcher and hand (bottom right).
    const int deadLeft = count(0, 550, 330, 620, deadGrey);
    const int deadRight = count(330, 570, 540, 625, deadGrey);
    const int danger = count(0, 640, 330, 960, dangerArea);
    const int red = count(300, 440, 430, 640, stomperRed);
    EXPECT_GT(deadLeft, 200) << "StomperA's grey ragdoll by the left wall";
    EXPECT_GT(deadRight, 40) << "StomperB's torn-off grey arm";
    EXPECT_GT(danger, 20000) << "StomperB's danger area on the street";
    EXPECT_GT(red, 1500) << "StomperB still stands";
}
