/*
 * Checks how a RectTransform turns anchors, pivot, size and offset into window pixels, and back
 * again for a given window point. Layout values are in canvas units with y upwards, while bounds
 * are in window pixels with y downwards from the top left. The canvas scale links the two, so
 * tests change the window size through the input system and read the bounds again. The bounds
 * follow each change at once, with no frame stepped in between.
 */
#include "UiTestWorld.h"

#include <string>

using namespace tethrix::platform;
using tethrix::testing::UiTestWorld;

namespace {

class RectTransformTest : public UiTestWorld {};

// Compares within a thousandth of a pixel, because scaling and rotation leave rounding errors that
// an exact comparison would reject.
void ExpectBounds(const UiRect& actual, const UiRect& expected) {
    EXPECT_NEAR(actual.min.x, expected.min.x, 1e-3f);
    EXPECT_NEAR(actual.min.y, expected.min.y, 1e-3f);
    EXPECT_NEAR(actual.size.x, expected.size.x, 1e-3f);
    EXPECT_NEAR(actual.size.y, expected.size.y, 1e-3f);
}

// Each case works along an axis in the same way: the size is the anchor span plus sizeDelta. For
// the bottom bar that is 1080 - 40 = 1040 wide. Its pivot sits at its lower edge, 20 above the
// window's, so on a 1920 window it runs from 1750 to 1900.
struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    // Window-pixel bounds (left, top, width, height) on three windows.
    UiRect at1080x1920, at540x960, at1080x2400;
};

TEST_F(RectTransformTest, LayoutFollowsAnchorsPivotAndTheWindowSize) {
    const LayoutCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0},
         {{440, 910}, {200, 100}}, {{220, 455}, {100, 50}}, {{440, 1150}, {200, 100}}},
        {"bottom bar stretched across", {0, 0}, {1, 0}, {0.5f, 0}, {-40, 150}, {0, 20},
         {{20, 1750}, {1040, 150}}, {{10, 875}, {520, 75}}, {{20, 2230}, {1040, 150}}},
        {"top-right badge", {1, 1}, {1, 1}, {1, 1}, {100, 100}, {-10, -10},
         {{970, 10}, {100, 100}}, {{485, 5}, {50, 50}}, {{970, 10}, {100, 100}}},
        {"full screen with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-100, -200}, {0, 0},
         {{50, 100}, {980, 1720}}, {{25, 50}, {490, 860}}, {{50, 100}, {980, 2200}}},
        {"left column, pivot at its top", {0, 0.25f}, {0, 0.75f}, {0, 1}, {300, 0}, {40, 0},
         {{40, 480}, {300, 960}}, {{20, 240}, {150, 480}}, {{40, 600}, {300, 1200}}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* rect = Element(c.name, c.sizeDelta, c.anchoredPosition)->GetComponent<RectTransform>();
        rect->SetAnchors(c.anchorMin, c.anchorMax);
        rect->pivot = c.pivot;
        input.SetScreenSize(1080, 1920);
        ExpectBounds(rect->ScreenBounds(), c.at1080x1920);
        input.SetScreenSize(540, 960);
        ExpectBounds(rect->ScreenBounds(), c.at540x960);
        input.SetScreenSize(1080, 2400);
        // Only the height grew, and the default scale follows the width, so it stays 1. Fixed
        // sizes are kept and anchored spans stretch: the left column covers half the height, 1200
        // instead of 960.
        ExpectBounds(rect->ScreenBounds(), c.at1080x2400);
    }
}

TEST_F(RectTransformTest, MatchingTheHeightScalesByTheHeightRatio) {
    canvas->matchWidthOrHeight = 1;
    input.SetScreenSize(1080, 2400);
    // 2400 / 1920 = 1.25, whereas the width ratio would give 1. The box becomes 250 by 125 around
    // the centre (540, 1200), hence its corner at (415, 1137.5).
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.25f);
    auto* rect = Element("box", {200, 100})->GetComponent<RectTransform>();
    ExpectBounds(rect->ScreenBounds(), {{415, 1137.5f}, {250, 125}});
}

TEST_F(RectTransformTest, ChildrenLayOutInTheirParentsRectangleWhateverItsPivot) {
    SceneObject* panel = Element("panel", {400, 200});
    panel->GetComponent<RectTransform>()->pivot = {0, 0};  // the panel's lower-left corner on the centre
    auto* child = Element("child", {0, 0}, {0, 0}, panel)->GetComponent<RectTransform>();
    child->Stretch();
    // On a stretched element a negative sizeDelta is an inset shared by both sides. The panel
    // covers x 540 to 940 and y 760 to 960, so the child starts 10 px inside it and is 20 smaller
    // each way.
    child->sizeDelta = {-20, -20};
    ExpectBounds(child->ScreenBounds(), {{550, 770}, {380, 180}});
    // A plain object in between passes the panel's rectangle on.
    SceneObject* group = Make("group", &panel->GetTransform());
    auto* grandchild = Element("grandchild", {0, 0}, {0, 0}, group)->GetComponent<RectTransform>();
    grandchild->Stretch();
    ExpectBounds(grandchild->ScreenBounds(), {{540, 760}, {400, 200}});
}

TEST_F(RectTransformTest, TheTransformsScaleAndRotationTurnTheRectangleAboutItsPivot) {
    SceneObject* bar = Element("bar", {200, 100});
    bar->GetTransform().SetLocalScale({2, 1, 1});
    bar->GetTransform().SetLocalEulerAngles({0, 0, 90});  // a quarter turn counter-clockwise on screen
    auto* rect = bar->GetComponent<RectTransform>();
    // The scale makes the bar 400 by 100 and the quarter turn then swaps the sides, giving 100 by
    // 400 around (540, 960).
    ExpectBounds(rect->ScreenBounds(), {{490, 760}, {100, 400}});
    auto corners = rect->GetWorldCorners();  // the rectangle's own lower-left corner is now bottom-right
    EXPECT_NEAR(corners[0].x, 590, 1e-3f);
    EXPECT_NEAR(corners[0].y, 1160, 1e-3f);
    EXPECT_TRUE(rect->ContainsScreenPoint({540, 1100}));
    // This point would lie inside the scaled bar before its turn, which spans x 340 to 740. The
    // hit test must therefore use the rotated shape.
    EXPECT_FALSE(rect->ContainsScreenPoint({700, 960}));
}

TEST_F(RectTransformTest, SetScreenPositionPutsThePivotOnTheWindowPoint) {
    SceneObject* panel = Element("panel", {500, 500}, {100, 50});
    auto* marker = Element("marker", {80, 80}, {0, 0}, panel)->GetComponent<RectTransform>();
    marker->SetAnchors({1, 0}, {1, 0});
    marker->pivot = {0.5f, 0};
    for (Vector2 size : {Vector2{1080, 1920}, Vector2{540, 960}}) {
        input.SetScreenSize(int(size.x), int(size.y));
        // The marker hangs on the lower right corner of an off-centre panel, so the call has to
        // undo the parent's placement, the anchors and the canvas scale, here 1 and then 0.5.
        marker->SetScreenPosition({300, 400});
        EXPECT_NEAR(marker->ScreenPosition().x, 300, 1e-3f);
        EXPECT_NEAR(marker->ScreenPosition().y, 400, 1e-3f);
    }
}

}  // namespace
