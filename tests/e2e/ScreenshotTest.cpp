#include "e2e/Png.h"
#include "e2e/Run.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace tethrix::e2e;

// The render demo: a red box on a grey ground under a blue sky, a white title.
TEST(Screenshot, ShowsTheDemoSceneAndItsInterfaceWithNoDisplay) {
    auto dir = FreshFolder("screenshot");
    auto shot = dir / "shot.png";
    RunResult r = RunTethrix({"--content", TETHRIX_TEST_DATA_DIR "/render-demo", "--screenshot", shot.string(),
                              "--frames", "30", "--data-dir", (dir / "data").string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    Image image = ReadPng(shot);
    ASSERT_TRUE(IsPhoneFrame(image));

    auto sky = image.At(20, 260);
    EXPECT_GT(sky[2], 200);
    EXPECT_LT(sky[0], 120);
    auto box = image.At(220, 480);
    EXPECT_GT(box[0], 180);
    EXPECT_LT(box[1], 80);
    auto ground = image.At(270, 850);
    EXPECT_NEAR(ground[0], ground[1], 20);
    EXPECT_NEAR(ground[1], ground[2], 20);

    int titlePixels = 0;  // near-white pixels in the title's band
    for (int y = 80; y < 160; ++y)
        for (int x = 60; x < 480; ++x) titlePixels += image.At(x, y)[0] > 220 && image.At(x, y)[2] > 220;
    EXPECT_GT(titlePixels, 1500);
}

namespace {

struct Band {
    int x0, y0, x1, y1;  ///< window pixels, top-left origin, end exclusive
};

/// Pixels in `band` within `tolerance` (per channel) of the colour.
int CountNear(const Image& image, const Band& band, int r, int g, int b, int tolerance) {
    int n = 0;
    for (int y = band.y0; y < band.y1; ++y)
        for (int x = band.x0; x < band.x1; ++x) {
            const unsigned char* p = image.At(x, y);
            n += std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
        }
    return n;
}

}  // namespace

// The first level on a fresh install, before the first tap: the white title
// "LEVEL 1" outlined in navy along the top, the outlined "TAP TO PLAY" prompt
// and the white hand below it.
TEST(Screenshot, TheFirstLevelWaitsForTheFirstTapUnderItsLevelTitle) {
    auto dir = FreshFolder("first-level");
    auto shot = dir / "shot.png";
    RunResult r = RunTethrix({"--headless", "--seconds", "1", "--screenshot", shot.string(), "--data-dir",
                              (dir / "data").string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(r.Printed("Scene loaded: 1 level01")) << r.output;
    Image image = ReadPng(shot);
    ASSERT_TRUE(IsPhoneFrame(image));

    const Band title{95, 50, 445, 125};
    const Band prompt{20, 565, 520, 655};
    const Band hand{200, 700, 360, 900};
    struct Check {
        const char* what;
        Band band;
        int r, g, b;
        int atLeast;
    };
    const Check checks[] = {
        {"title letters", title, 255, 255, 255, 1500},  {"title outline", title, 27, 42, 74, 1000},
        {"prompt letters", prompt, 255, 255, 255, 3500}, {"prompt outline", prompt, 27, 42, 74, 2500},
        {"hand", hand, 255, 255, 255, 6000},             {"hand outline", hand, 27, 42, 74, 1500},
    };
    for (const Check& c : checks)
        EXPECT_GE(CountNear(image, c.band, c.r, c.g, c.b, 12), c.atLeast) << c.what;
}
