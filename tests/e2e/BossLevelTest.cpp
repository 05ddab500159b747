#include "e2e/Png.h"
#include "e2e/Run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tethrix::e2e;

namespace {

// The first boss level, played by the bot through taps: it clears the stompers,
// walks to the last stand and waits for the boss's throw.
std::vector<std::string> BossLevel(const std::string& folder) {
    return {"--headless", "--autoplay", "bot", "--scene", "scenes/boss01.json", "--seed", "1", "--verbose",
            "--data-dir", FreshFolder(folder).string()};
}

std::size_t At(const RunResult& r, const std::string& text) { return r.output.find(text); }

}  // namespace

// A throw of the boss caught with a first rope carries the player back to the
// boss; inside its dead radius the player is sent on to the finish ledge, whose
// landing brings the squadron in: it hovers until all are there, dives, and the
// first crash wins the level.
TEST(BossLevel, ARideOnAThrowLeadsToTheFinishAndTheSquadronWins) {
    std::vector<std::string> args = BossLevel("boss-ride");
    args.insert(args.end(), {"--attempts", "1", "--seconds", "120"});
    RunResult r = RunTethrix(args);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::vector<std::size_t> steps = {At(r, "PointLinkMover: hop to Move Point of BossToss"),
                                            At(r, "PointLinkMover: hop to Move Point of Finish"),
                                            At(r, "PointLinkMover: hop lands on Finish"),
                                            At(r, "Helicopters: a squadron of 3 flies in"),
                                            At(r, "Helicopters: the squadron dives"),
                                            At(r, "crashed"),
                                            At(r, "(boss01) win in "),
                                            At(r, "WinGame")};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        ASSERT_NE(steps[i], std::string::npos) << "step " << i << "\n" << r.output;
        if (i > 0) {
            EXPECT_LT(steps[i - 1], steps[i]) << "step " << i << "\n" << r.output;
        }
    }
    EXPECT_TRUE(r.LinesStartingWith("error:").empty()) << r.output;
}

// As the squadron comes in over the boss, the olive helicopters fill the sky
// above the player on the finish ledge.
TEST(BossLevel, TheSquadronFillsTheSkyOverTheBoss) {
    const auto shot = FreshFolder("boss-shot") / "hover.png";
    std::vector<std::string> args = BossLevel("boss-shot-data");
    args.insert(args.end(), {"--frames", "1070", "--screenshot", shot.string()});
    RunResult r = RunTethrix(args);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(r.Printed("Helicopters: a squadron of 3 flies in")) << r.output;
    Image image = ReadPng(shot);
    ASSERT_TRUE(IsPhoneFrame(image));
    const auto olive = [](int red, int green, int blue) {
        return red > 40 && green > red && green * 100 < red * 135 && blue * 10 < green * 7;
    };
    EXPECT_GT(CountPixels(image, 0, 0, 540, 480, olive), 2000) << "olive hulls in the sky";
}
