/*
 * Checks that textures load by path from a set content folder and that paths resolving outside it
 * are refused with one logged problem. The fixture builds a temporary tree with one image inside
 * that folder and one beside it.
 */
#include "platform/render/Texture.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <unistd.h>

#include <filesystem>

namespace tethrix::platform {
namespace {

namespace fs = std::filesystem;

class TextureTest : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side out of each other's trees.
    TextureTest() : root(fs::temp_directory_path() / ("tethrix-textures-" + std::to_string(::getpid()))) {
        fs::create_directories(root / "content" / "ui");
        const unsigned char pixels[2 * 2 * 4] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
        stbi_write_png((root / "content/ui/red.png").string().c_str(), 2, 2, 4, pixels, 8);
        stbi_write_png((root / "outside.png").string().c_str(), 2, 2, 4, pixels, 8);
        // The link's own path lies inside the content folder, so only a check that resolves links
        // can refuse it.
        fs::create_symlink(root / "outside.png", root / "content/ui/link.png");
        Texture::SetContentFolder((root / "content").string());
    }
    ~TextureTest() override {
        // The folder setting is static and would outlive the fixture, so it is reset before the
        // tree goes.
        Texture::SetContentFolder({});
        fs::remove_all(root);
    }
    fs::path root;
    testing::LogCapture log;
};

TEST_F(TextureTest, LoadsAContentImage) {
    auto texture = Texture::LoadContent("ui/red.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 2);
}

TEST_F(TextureTest, RefusesPathsThatLeaveTheContentFolder) {
    for (const char* path : {"../outside.png", "ui/../../outside.png", "/etc/hostname", "ui/link.png", ""}) {
        log.Clear();
        EXPECT_EQ(Texture::LoadContent(path), nullptr) << path;
        ASSERT_EQ(log.Problems().size(), 1u) << path;
        EXPECT_NE(log.Problems()[0].find("not a file inside the content folder"), std::string::npos) << path;
    }
}

}  // namespace
}  // namespace tethrix::platform
