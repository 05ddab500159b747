#include "e2e/Run.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <memory>

using namespace tethrix::e2e;

namespace {

struct Image {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
    const unsigned char* At(int x, int y) const { return pixels.get() + (static_cast<std::size_t>(y) * width + x) * 3; }
};

Image Read(const std::filesystem::path& file) {
    Image image;
    int channels = 0;
    image.pixels.reset(stbi_load(file.string().c_str(), &image.width, &image.height, &channels, 3));
    return image;
}

}  // namespace

// The render demo: a red box on a grey ground under a blue sky, a white title.
TEST(Screenshot, ShowsTheDemoSceneAndItsInterfaceWithNoDisplay) {
    auto dir = FreshFolder("screenshot");
    auto shot = dir / "shot.png";
    RunResult r = RunTethrix({"--content", TETHRIX_TEST_DATA_DIR "/render-demo", "--screenshot", shot.string(),
                              "--frames", "30", "--data-dir", (dir / "data").string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    Image image = Read(shot);
    ASSERT_TRUE(image.pixels) << "no PNG written";
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);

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
