#include "e2e/Png.h"
#include "e2e/Run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace tethrix::e2e;

namespace {

// The throw test level played by taps at a fixed seed. The first tap starts
// play; the thrower, woken when the player reaches it (about 2.6 s), turns,
// throws a crate at about 4 s, and the crate drifts toward the player. The
// head rope hooks the crate in the air, the trail rope the thrower's leg below
// it: the crate flies back into the thrower, strikes and breaks apart.
std::vector<std::string> ThrowBack(const std::string& folder, const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"--scene", "scenes/test_throw.json", "--seed", "1", "--verbose",
                                     "--tap", "0.3:270,600", "--tap", "4.3:300,390", "--tap", "4.85:330,515",
                                     "--data-dir", FreshFolder(folder).string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

}  // namespace

TEST(Throw, ACrateCaughtInTheAirFliesBackIntoItsThrowerAndBreaks) {
    RunResult r = RunTethrix(ThrowBack("throw", {"--headless", "--seconds", "12"}));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(r.LinesStartingWith("error:").empty()) << r.output;
    const std::vector<std::string> lines = r.LinesStartingWith("");
    const std::vector<std::string> steps = {
        "Aggro Enemy0",
        "TossObject: TossCrate thrown",
        "Rope: head rope landed on Collider, hooked",
        "Rope: trail rope landed on Shin.L, hooked",
        "Dead Enemy0",
        "TossObject: TossCrate broke",
    };
    auto at = lines.begin();
    for (const std::string& step : steps) {
        at = std::find(at, lines.end(), step);
        ASSERT_NE(at, lines.end()) << "missing, or out of order: " << step << "\n" << r.output;
    }
    EXPECT_FALSE(r.Printed("landed 0.")) << "the crate came down by the player";
    EXPECT_TRUE(r.LinesStartingWith("Hit ").size() >= 1u) << r.output;
}

// The moment of the break, drawn: the crate's pieces fly apart over the street
// in front of the next block's stone face, under the level title.
TEST(Throw, TheBreakLooksLikeAGameFrame) {
    const auto shot = FreshFolder("throw-shot") / "break.png";
    RunResult r = RunTethrix(ThrowBack("throw-shot-data", {"--headless", "--seconds", "5.5", "--screenshot", shot.string()}));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(r.Printed("TossObject: TossCrate broke")) << r.output;
    Image image = ReadPng(shot);
    ASSERT_TRUE(IsPhoneFrame(image));
    // Wood of the crate's pieces, warm and light, around the middle of the screen.
    const int wood = CountPixels(image, 150, 250, 540, 560, [](int red, int green, int blue) {
        return red > 170 && green > 110 && green < 200 && blue < 130 && red > green && green > blue;
    });
    EXPECT_GT(wood, 4000);
    // The sky above the street.
    EXPECT_GT(image.At(100, 140)[2], 180);
}
