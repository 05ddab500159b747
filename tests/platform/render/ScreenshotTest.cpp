/*
 * Draws with a real GL context in an offscreen window and judges the pixels read back. The
 * fixture's tests build a small world, step it once and project world points through the camera to
 * find the pixels to check, one through a saved PNG and one straight from ReadPixels. The outline
 * test uses no world: it gives two frames to a GlBackend and compares the images channel by
 * channel. In both setups the window must open first and outlive what draws into it, since GL
 * calls need its context.
 */
#include "RenderScenes.h"

#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/GlBackend.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "support/TestWorld.h"

#include <stb/stb_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace tethrix::testing {
namespace {

using namespace platform;

struct Rgb {
    int r, g, b;
};

/// Opens the window before the world exists, so it closes after the world's renderer is gone.
struct OffscreenWindow {
    OffscreenWindow() {
        WindowOptions options;
        options.offscreen = true;
        options.vsync = false;
        // This may leave a null pointer, so users check `window` before they draw.
        window = Window::Open(options);
    }
    std::unique_ptr<Window> window;
};

// The order of the bases matters: C++ constructs them left to right and destroys them in reverse,
// which gives the window the longer life.
class ScreenshotTest : public OffscreenWindow, public TestWorld {
protected:
    void SetUp() override {
        // A fatal failure here makes GoogleTest skip the test body, so `render` is not used while
        // null.
        ASSERT_TRUE(window) << "no offscreen GL context";
        render = &world.AddSubsystem<RenderSystem>(world, *window);
    }

    /// A red box on a grey ground under a blue sky, and a white label on the sky.
    void BuildScene() {
        auto sky = std::make_shared<Material>(ShaderKind::Sky);
        // One colour for all three parts leaves no gradient, so a sky pixel has the same expected
        // value wherever it is sampled.
        sky->topColor = sky->horizonColor = sky->bottomColor = {0.1f, 0.3f, 0.9f, 1};
        render->Settings().skybox = sky;

        camera = MakeCamera(world)->GetComponent<Camera>();
        SceneObject* sun = Make("Sun");
        sun->GetTransform().SetEulerAngles({50, 20, 0});
        sun->AddComponent<Light>();

        // Unlit, so the sun does not change the ground's colour: 0.5 * 255 rounds to the 128
        // checked later.
        auto grey = std::make_shared<Material>(ShaderKind::Unlit);
        grey->color = {0.5f, 0.5f, 0.5f, 1};
        SceneObject* ground = Make("Ground");
        auto* g = ground->AddComponent<MeshRenderer>();
        g->primitive = PrimitiveType::Plane;
        g->SetSharedMaterial(grey);

        auto red = std::make_shared<Material>(ShaderKind::Lit);
        red->color = {1, 0, 0, 1};
        box = Make("Box");
        box->GetTransform().SetPosition({0, 0.5f, 0});
        auto* b = box->AddComponent<MeshRenderer>();
        b->primitive = PrimitiveType::Box;
        b->SetSharedMaterial(red);

        Text2D label;
        label.text = "TETHRIX";
        label.size = 48;
        label.color = Color::White();
        label.rect = labelRect;
        render->Draw2D().AddText(label);
    }

    /// Pixel at frame pixel (x, y), origin top-left.
    static Rgb At(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
        // Four bytes a pixel, row after row: at width 540, pixel (2, 1) starts at byte (540 + 2) *
        // 4 = 2168. Nothing is checked against the image size, so callers must pass a point inside
        // it.
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }

    RenderSystem* render = nullptr;
    Camera* camera = nullptr;
    SceneObject* box = nullptr;
    Rect2D labelRect{20, 20, 400, 60};
};

TEST_F(ScreenshotTest, RedBoxOnGreyGroundUnderBlueSkyWithALabel) {
    BuildScene();
    Step(1);
    const std::string path = (std::filesystem::temp_directory_path() / "tethrix_render_test.png").string();
    ASSERT_TRUE(render->SaveScreenshot(path));

    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file holds, which the size of the copy
    // below and At() rely on.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    std::vector<std::uint8_t> png(data, data + static_cast<std::size_t>(w) * h * 4);
    // The pixels are in the vector by now, so the decoder's buffer and the file can both go before
    // the checks that may end the test.
    stbi_image_free(data);
    std::remove(path.c_str());
    ASSERT_EQ(w, render->Width());
    ASSERT_EQ(h, render->Height());

    // Screen points count from the bottom; image rows from the top.
    auto pixelOf = [&](const Vector3& world_) {
        // With a height of 960, screen y = 0 is image row 959. The point must be in view, or At()
        // would index outside the image.
        const Vector3 s = camera->WorldToScreenPoint(world_);
        return At(png, w, static_cast<int>(s.x), h - 1 - static_cast<int>(s.y));
    };
    // The middle of the face turned to the camera, which stands at z = -8. The box is lit, so red
    // has only a lower bound, while green and blue stay near 0 as the material has none.
    const Rgb boxFront = pixelOf({0, 0.5f, -0.5f});
    EXPECT_GT(boxFront.r, 60);
    EXPECT_LT(boxFront.g, 10);
    EXPECT_LT(boxFront.b, 10);
    const Rgb ground = pixelOf({2.5f, 0, -2});
    EXPECT_NEAR(ground.r, 128, 2);
    EXPECT_NEAR(ground.g, 128, 2);
    EXPECT_NEAR(ground.b, 128, 2);
    // Row 200 lies below the label, which ends at row 80. The expected values are 0.1, 0.3 and 0.9
    // times 255, rounded.
    const Rgb sky = At(png, w, w / 2, 200);
    EXPECT_NEAR(sky.r, 26, 2);
    EXPECT_NEAR(sky.g, 77, 2);
    EXPECT_NEAR(sky.b, 230, 2);

    // The sky's red is about 26 and the label's is 255, so a threshold of 150 picks out the
    // strokes and leaves out the background.
    int lit = 0;
    for (int y = static_cast<int>(labelRect.y); y < labelRect.Bottom(); ++y)
        for (int x = static_cast<int>(labelRect.x); x < labelRect.Right(); ++x)
            if (At(png, w, x, y).r > 150) ++lit;
    EXPECT_GT(lit, 300);  // the glyphs' strokes
    EXPECT_GT(render->Stats().drawCalls, 2);
}

TEST_F(ScreenshotTest, AFlashTurnsAnInstanceWhiteWithoutTouchingItsNeighbour) {
    BuildScene();
    SceneObject* twin = Make("Twin");
    twin->GetTransform().SetPosition({2, 0.5f, 0});
    auto* t = twin->AddComponent<MeshRenderer>();
    t->primitive = PrimitiveType::Box;
    t->SetSharedMaterial(box->GetComponent<MeshRenderer>()->sharedMaterial());
    // material() gives the box its own copy to write to, so the asset it shares with the twin
    // keeps a flash amount of 0.
    box->GetComponent<MeshRenderer>()->material()->SetFloat("_FlashAmount", 1);
    Step(1);

    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(render->ReadPixels(w, h, rgba));
    auto pixelOf = [&](const Vector3& world_) {
        const Vector3 s = camera->WorldToScreenPoint(world_);
        return At(rgba, w, static_cast<int>(s.x), h - 1 - static_cast<int>(s.y));
    };
    const Rgb flashed = pixelOf({0, 0.5f, -0.5f});
    EXPECT_GT(flashed.g, 240);
    EXPECT_GT(flashed.b, 240);
    const Rgb twinFront = pixelOf({2, 0.5f, -0.5f});
    EXPECT_GT(twinFront.r, 60);
    EXPECT_LT(twinFront.g, 10);
    // Both boxes share a mesh and drawing state: one batch of two.
    EXPECT_EQ(render->Stats().instances, 3);
}

// An outline drawn from the atlas looks as the glyphs drawn eight times
// behind the letters, pushed out in eight directions, do: whole and faded,
// for outlines of whole and half pixels.
TEST(OutlinePixels, LookAsTheEightCopiesOfTheGlyphsDo) {
    OffscreenWindow offscreen;
    ASSERT_TRUE(offscreen.window) << "no offscreen GL context";
    // Declared after the window, so it is destroyed while the GL context still exists.
    GlBackend backend;
    auto pixels = [&](RenderFrame& frame) {
        frame.width = 400;
        frame.height = 100;
        backend.Draw(frame);
        std::vector<std::uint8_t> rgba;
        EXPECT_TRUE(backend.ReadPixels(frame.width, frame.height, rgba));
        return rgba;
    };
    // Each pass draws the same text twice, once through the normal text path and once as explicit
    // copies, with the outline's alpha equal to the letters'.
    for (float alpha : {1.0f, 0.5f}) {
        for (float outline : {3.0f, 3.5f}) {
            Text2D t;
            t.text = "LEVEL 1";
            t.size = 50;
            t.rect = {20, 10, 360, 80};
            t.color = {1, 1, 1, alpha};
            t.outline = outline;
            t.outlineColor = {0.1f, 0.15f, 0.3f, alpha};
            RenderFrame drawn;
            FrameBuilder(drawn).Add2D([&] {
                DrawList2D list;
                list.AddText(t);
                return list;
            }());

            // The copies, quad by quad, from the plain glyphs.
            RenderFrame copies;
            // One unclipped batch on the font's atlas covers the whole frame. Its index count
            // starts at 0 and is filled in once the quads are there.
            copies.batches2D.push_back({nullptr, Font::Default(), 0, 0, false, {}});
            // Laid out with the values of the same Text2D, so the copies start from the glyph
            // positions the drawn text uses.
            const TextLayout layout = Font::Default()->Layout(t.text, t.size, t.rect, t.alignH, t.alignV, t.wrap);
            auto emit = [&](const Vector2& offset, const Color& color) {
                for (const PlacedGlyph& g : layout.glyphs) {
                    // Taken before the four corners are added, so the indices point at this
                    // glyph's own vertices: the second glyph has base 4 and triangles 4, 5, 6 and
                    // 4, 6, 7.
                    const auto base = static_cast<std::uint32_t>(copies.vertices2D.size());
                    const Rect2D& r = g.rect;
                    const std::uint32_t c = PackColor(color);
                    copies.vertices2D.push_back({Vector2{r.x, r.y} + offset, {g.uv.x, g.uv.y}, c});
                    copies.vertices2D.push_back({Vector2{r.Right(), r.y} + offset, {g.uv.Right(), g.uv.y}, c});
                    copies.vertices2D.push_back({Vector2{r.Right(), r.Bottom()} + offset, {g.uv.Right(), g.uv.Bottom()}, c});
                    copies.vertices2D.push_back({Vector2{r.x, r.Bottom()} + offset, {g.uv.x, g.uv.Bottom()}, c});
                    copies.indices2D.insert(copies.indices2D.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
                }
            };
            // 0.7071 is about the square root of one half, so the diagonal copies move as far as
            // the straight ones: for an outline of 3, about 2.12 along each axis.
            const float o = outline, d = outline * 0.7071f;
            for (const Vector2& offset : {Vector2{o, 0}, Vector2{-o, 0}, Vector2{0, o}, Vector2{0, -o}, Vector2{d, d},
                                          Vector2{-d, d}, Vector2{d, -d}, Vector2{-d, -d}})
                emit(offset, t.outlineColor);
            // Emitted last, because the quads are drawn in index order and the letters must cover
            // the outline's copies.
            emit({0, 0}, t.color);
            copies.batches2D.front().indexCount = static_cast<std::uint32_t>(copies.indices2D.size());

            const std::vector<std::uint8_t> expected = pixels(copies), got = pixels(drawn);
            ASSERT_EQ(expected.size(), got.size());
            double total = 0;
            int most = 0, outlined = 0;
            for (std::size_t i = 0; i < got.size(); i += 4) {
                // White letters have blue too, so this counts their pixels along with the
                // outline's. The count shows that there is an image to compare: two blank ones
                // would also match.
                if (expected[i + 2] > 10) ++outlined;  // the outline's blue over the black clear colour
                // Only red, green and blue are compared; the fourth byte, alpha, is skipped.
                for (int c = 0; c < 3; ++c) {
                    const int diff = std::abs(expected[i + c] - got[i + c]);
                    total += diff;
                    most = std::max(most, diff);
                }
            }
            // The number of compared channels: 400 * 100 pixels give 160000 bytes, and / 4 * 3
            // makes 120000.
            const double mean = total / static_cast<double>(got.size() / 4 * 3);
            EXPECT_GT(outlined, 2000) << "alpha " << alpha << ", outline " << outline;
            EXPECT_LT(mean, 0.1) << "alpha " << alpha << ", outline " << outline;
            // The mean limits the difference over the whole image, which is largely background;
            // this limits the worst single channel, so a small spot that is far off fails as well.
            EXPECT_LE(most, alpha < 1 ? 12 : 3) << "alpha " << alpha << ", outline " << outline;
        }
    }
}

}  // namespace
}  // namespace tethrix::testing
