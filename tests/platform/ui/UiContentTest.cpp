/*
 * Builds a small interface from a JSON scene file and checks that it lays out, draws and reacts
 * like one built in code. The fixture registers the interface types and writes the scene to a
 * temporary folder; the test then loads it into the base world through a ContentLibrary. The
 * registration has to come first, since the library resolves the type names in the file through
 * that registry.
 */
#include "UiTestWorld.h"

#include "platform/content/ContentLibrary.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiRegistration.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <variant>

using namespace tethrix::platform;
using tethrix::testing::UiTestWorld;

namespace {

// The caption reference names an object that appears further down in the file, so references can
// point forwards. "Levels" gives no anchors and relies on the default, which centres it.
constexpr const char* kScene = R"({
  "objects": [
    { "name": "Hud", "components": [ { "type": "Canvas", "sortOrder": 2 } ],
      "children": [
        { "name": "Progress", "components": [
            { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
              "sizeDelta": [-100, 40], "anchoredPosition": [0, -50] },
            { "type": "Image", "fillAmount": 0.25, "fillMethod": "Horizontal", "color": "#33cc55" } ] },
        { "name": "Levels", "components": [
            { "type": "RectTransform", "sizeDelta": [600, 100] },
            { "type": "Image" },
            { "type": "Dropdown", "options": ["Level 0", "Level 1"], "captionText": { "ref": "Hud/Levels/Caption" } } ],
          "children": [
            { "name": "Caption", "components": [
                { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                { "type": "Label", "alignH": "Left", "bold": true } ] } ] } ] }
  ]
})";

class UiContentTest : public UiTestWorld {
protected:
    UiContentTest() {
        RegisterUiTypes(registry);
        std::filesystem::create_directories(root / "scenes");
        std::ofstream(root / "scenes/hud.json") << kScene;
    }
    ~UiContentTest() override { std::filesystem::remove_all(root); }

    // The process id keeps test processes running at the same time from sharing, and deleting, one
    // another's folder.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("tethrix-ui-content-" + std::to_string(::getpid()));
    ComponentRegistry registry;
};

TEST_F(UiContentTest, AnInterfaceAuthoredInASceneFileLaysOutDrawsAndWorks) {
    ContentLibrary library(root, registry);
    std::vector<ContentError> errors;
    ASSERT_TRUE(library.BuildScene(world, "scenes/hud.json", errors)) << (errors.empty() ? "" : errors[0].ToString());

    DrawList2D list = Draw();
    ASSERT_GE(list.Size(), 1u);
    // Progress precedes Levels in the file, so it is drawn first. Its width is 1080 - 100 = 980,
    // which leaves 50 on each side.
    const auto& bar = std::get<Quad2D>(list.Items()[0]);
    EXPECT_NEAR(bar.rect.x, 50, 1e-3f);
    EXPECT_NEAR(bar.rect.y, 50, 1e-3f);
    EXPECT_NEAR(bar.rect.width, 980, 1e-3f);
    EXPECT_EQ(bar.fill, FillMethod::Horizontal);
    // The quad keeps its full width and carries the fill separately; the rectangle is not cut to a
    // quarter.
    EXPECT_FLOAT_EQ(bar.fillAmount, 0.25f);

    auto* dropdown = world.FindFirst<Dropdown>();
    ASSERT_NE(dropdown, nullptr);
    EXPECT_EQ(dropdown->captionText->text, "Level 0");
    EXPECT_TRUE(dropdown->captionText->bold);
    Tap(540, 960);
    ASSERT_TRUE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->Items().size(), 2u);
}

}  // namespace
