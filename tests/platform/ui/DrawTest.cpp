/*
 * Lays out small interfaces and inspects the 2D draw list they produce: rectangles, colours,
 * fills, text and their order. Elements are placed relative to the canvas centre with y up, while
 * the emitted rectangles are in window pixels from the top left with y down. The last test builds
 * its own world with a renderer, to check that the interface takes its size from there and is
 * counted among the renderer's 2D items.
 */
#include "UiTestWorld.h"

#include "platform/render/RenderSystem.h"
#include "platform/render/Texture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FpsOverlay.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <stb/stb_image_write.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <variant>

using namespace tethrix::platform;
using tethrix::testing::UiTestWorld;

namespace {

void ExpectRect(const Rect2D& actual, const Rect2D& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

class DrawTest : public UiTestWorld {
protected:
    // Keeps the quads in draw order and skips other items such as text. They are copied, so the
    // result may outlive a temporary list passed in.
    static std::vector<Quad2D> Quads(const DrawList2D& list) {
        std::vector<Quad2D> quads;
        for (const Item2D& item : list.Items())
            if (auto* q = std::get_if<Quad2D>(&item)) quads.push_back(*q);
        return quads;
    }
};

TEST_F(DrawTest, AFilledImageEmitsItsRectangleWithTheFill) {
    struct Case {
        FillMethod method;
        float amount;
        int origin;
        bool drawn;
        FillMethod emitted;
        float emittedAmount;
    };
    // A fill of 1 or more is emitted as a plain quad without a fill method, and an amount of 0
    // emits nothing. With FillMethod::None the amount is ignored, so 0.2 still draws the whole
    // image.
    const Case cases[] = {
        {FillMethod::Horizontal, 0.3f, 0, true, FillMethod::Horizontal, 0.3f},
        {FillMethod::Vertical, 0.75f, 1, true, FillMethod::Vertical, 0.75f},
        {FillMethod::Radial360, 0.5f, 2, true, FillMethod::Radial360, 0.5f},
        {FillMethod::Horizontal, 1.0f, 0, true, FillMethod::None, 1.0f},
        {FillMethod::Horizontal, 1.7f, 0, true, FillMethod::None, 1.0f},
        {FillMethod::Horizontal, 0.0f, 0, false, FillMethod::None, 0.0f},
        {FillMethod::None, 0.2f, 0, true, FillMethod::None, 1.0f},
    };
    auto* image = Element("progress", {800, 40}, {0, -300})->AddComponent<Image>();
    image->color = {0.2f, 0.8f, 0.3f, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "amount " << c.amount << ", method " << int(c.method));
        image->fillMethod = c.method;
        image->fillAmount = c.amount;
        image->fillOrigin = c.origin;
        auto quads = Quads(Draw());
        ASSERT_EQ(quads.size(), c.drawn ? 1u : 0u);
        // Nothing was emitted, so there is no first quad to read.
        if (!c.drawn) continue;
        const Quad2D& q = quads[0];
        // The window is 1080 by 1920 with its centre at (540, 960): x = 540 - 400 = 140 and y =
        // 960 + 300 - 20 = 1240.
        ExpectRect(q.rect, {140, 1240, 800, 40});
        EXPECT_FLOAT_EQ(q.rotation, 0);
        EXPECT_EQ(q.color, image->color);
        EXPECT_EQ(q.fill, c.emitted);
        if (c.emitted != FillMethod::None) {
            EXPECT_FLOAT_EQ(q.fillAmount, c.emittedAmount);
            EXPECT_EQ(q.fillOrigin, c.origin);
        }
    }
}

TEST_F(DrawTest, ItemsFollowTheWindowSizeRotationAndGroupOpacity) {
    SceneObject* panel = Element("panel", {400, 200}, {0, 0});
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* back = panel->AddComponent<Image>();
    back->color = {1, 0, 0, 1};
    back->cornerRadius = 40;
    SceneObject* icon = Element("icon", {100, 50}, {0, 0}, panel);
    icon->GetTransform().SetLocalEulerAngles({0, 0, 90});
    icon->AddComponent<Image>();
    auto* label = Element("label", {400, 100}, {0, 200})->AddComponent<Label>();
    label->text = "LEVEL 3";
    label->fontSize = 60;
    label->outlineWidth = 6;
    label->outlineColor = {0, 0, 1, 1};

    // Half the size in both directions, so positions, sizes, corner radius, font size and outline
    // are all expected at half.
    input.SetScreenSize(540, 960);
    DrawList2D list = Draw();
    // The order is the panel's image, then its child, then the label that follows the panel, so
    // later items cover earlier ones.
    ASSERT_EQ(list.Size(), 3u);
    const auto& backQuad = std::get<Quad2D>(list.Items()[0]);
    // The 400 by 200 panel becomes 200 by 100 around the centre (270, 480).
    ExpectRect(backQuad.rect, {170, 430, 200, 100});
    EXPECT_FLOAT_EQ(backQuad.color.a, 0.5f);
    EXPECT_FLOAT_EQ(backQuad.cornerRadius, 20) << "corners scale with the window";
    const auto& turned = std::get<Quad2D>(list.Items()[1]);
    // The rectangle is the unturned one, 50 by 25; the turn is passed separately with its pivot.
    ExpectRect(turned.rect, {245, 467.5f, 50, 25});
    EXPECT_NEAR(turned.rotation, -90, 1e-4f) << "a counter-clockwise turn on screen";
    EXPECT_NEAR(turned.pivot.x, 0.5f, 1e-5f);
    EXPECT_NEAR(turned.pivot.y, 0.5f, 1e-5f);
    const auto& text = std::get<Text2D>(list.Items()[2]);
    EXPECT_EQ(text.text, "LEVEL 3");
    EXPECT_FLOAT_EQ(text.size, 30);
    EXPECT_FLOAT_EQ(text.outline, 3);
    EXPECT_EQ(text.outlineColor, (Color{0, 0, 1, 1}));
    // The label sits 200 units up, 100 pixels here, so its centre is at y = 380 and its top at
    // 355.
    ExpectRect(text.rect, {170, 355, 200, 50});

    // A fully transparent group draws nothing, yet its elements are still hit.
    panel->GetComponent<CanvasGroup>()->alpha = 0;
    // The label lies outside the group and is the one item left; the ray through the centre still
    // finds the panel and its icon.
    EXPECT_EQ(Draw().Size(), 1u);
    EXPECT_EQ(ui.RaycastAll({270, 480}).size(), 2u);
}

TEST_F(DrawTest, ASpriteIsLoadedFromTheContentFolderAndCanKeepItsAspect) {
    // The process id keeps test runs that overlap in time from sharing a folder.
    auto folder = std::filesystem::temp_directory_path() / ("tethrix-ui-sprites-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "ui");
    const unsigned char pixels[4 * 2 * 4] = {};  // 4 × 2 transparent pixels
    // The last argument is the row stride in bytes, 4 pixels of 4 channels; a return value of 0
    // means the write failed.
    ASSERT_NE(stbi_write_png((folder / "ui/wide.png").string().c_str(), 4, 2, 4, pixels, 4 * 4), 0);
    Texture::SetContentFolder(folder.string());

    auto* image = Element("icon", {400, 400})->AddComponent<Image>();
    image->sprite = "ui/wide.png";
    image->preserveAspect = true;
    auto quads = Quads(Draw());
    // The global folder setting and the files are cleaned up before the assertions below, since a
    // failing ASSERT leaves the test at once.
    Texture::SetContentFolder({});
    std::filesystem::remove_all(folder);
    ASSERT_EQ(quads.size(), 1u);
    ASSERT_NE(quads[0].texture, nullptr);
    EXPECT_EQ(quads[0].texture->Width(), 4);
    // The 2:1 picture fits the 400 wide square at 400 by 200 and is centred, so its top is at 960
    // - 100 = 860.
    ExpectRect(quads[0].rect, {340, 860, 400, 200});
}

TEST_F(DrawTest, TheFrameRateOverlayShowsTheRateInItsCornerWhileActive) {
    SceneObject* fps = Make("FPS");
    auto* overlay = fps->AddComponent<FpsOverlay>();
    overlay->corner = FpsOverlay::Corner::TopRight;
    // A full second of fixed 1/60 s steps gives the overlay an exact rate to show.
    Step(60);
    EXPECT_EQ(overlay->Text(), "60 FPS");
    DrawList2D list = Draw();
    ASSERT_EQ(list.Size(), 2u);  // backing and text
    const auto& text = std::get<Text2D>(list.Items()[1]);
    EXPECT_EQ(text.text, "60 FPS");
    // Touching the right edge and y = 0 places the text in the top right corner of the 1080 wide
    // window.
    EXPECT_FLOAT_EQ(text.rect.Right(), 1080);
    EXPECT_FLOAT_EQ(text.rect.y, 0);

    fps->SetActive(false);
    EXPECT_TRUE(Draw().Empty());
}

TEST(UiWithRenderer, TheInterfaceIsARendererOverlayAndTakesItsFrameSize) {
    tethrix::testing::LogCapture log;
    World world;
    auto& render = world.AddSubsystem<RenderSystem>(world, 540, 960);
    // The renderer is already in the world with 540 by 960, and the input system, which the test
    // does not add itself, reports that size right after this call.
    UiSystem& ui = UiSystem::Install(world);
    InputSystem& input = *world.GetSubsystem<InputSystem>();
    EXPECT_EQ(input.ScreenWidth(), 540);
    EXPECT_EQ(input.ScreenHeight(), 960);

    SceneObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    SceneObject* panel = world.CreateObject("Panel", &canvas->GetTransform());
    panel->AddComponent<RectTransform>()->sizeDelta = {400, 400};
    panel->AddComponent<Image>();
    world.Step(1.0f / 60);
    render.BuildFrame();
    EXPECT_EQ(render.Stats().items2D, 1);

    render.SetSize(1080, 1920);
    // The input size is checked after a step that follows the resize.
    world.Step(1.0f / 60);
    EXPECT_EQ(input.ScreenWidth(), 1080);
    // The 400 wide panel centred at 540 spans x from 340 to 740, so 540 hits it and 300 misses.
    EXPECT_EQ(ui.RaycastAll({540, 960}).size(), 1u);
    EXPECT_TRUE(ui.RaycastAll({300, 960}).empty());
}

}  // namespace
