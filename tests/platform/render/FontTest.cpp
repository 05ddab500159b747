/*
 * Checks text measuring and layout on the default font, with no window opened. The first test
 * compares measured sizes with one another and with the line height. The second feeds a measured
 * width back into Layout as the wrapping limit, then judges the placed glyphs by their rectangles.
 */
#include "platform/render/Font.h"

#include <gtest/gtest.h>

namespace tethrix::testing {
namespace {

using namespace platform;

TEST(Font, MeasuresWithoutAnyWindow) {
    const Font& font = *Font::Default();
    const Vector2 one = font.Measure("Level 1", 32);
    const Vector2 two = font.Measure("Level 12", 32);
    EXPECT_GT(one.x, 50);
    EXPECT_GT(two.x, one.x);
    EXPECT_NEAR(one.y, font.LineHeight(32), 1e-3f);
    // Twice the size, about twice the width.
    EXPECT_NEAR(font.Measure("Level 1", 64).x / one.x, 2, 0.1f);
    // Two lines.
    EXPECT_NEAR(font.Measure("A\nB", 20).y, 2 * font.LineHeight(20), 1e-3f);
    EXPECT_EQ(font.Measure("", 20).x, 0);
}

TEST(Font, WrapsAtSpacesToTheWidthAndAligns) {
    const Font& font = *Font::Default();
    const std::string text = "Tap to play and pull them together";
    const float width = font.Measure(text, 24).x;
    // 1 / 2.5 is 0.4 of the one-line width, so two lines hold only about 0.8 of the text and
    // wrapping must make a third.
    const Rect2D narrow{0, 0, width / 2.5f, 500};
    const TextLayout wrapped = font.Layout(text, 24, narrow, TextAlignH::Left, TextAlignV::Top, true);
    EXPECT_GE(wrapped.lineCount, 3);
    EXPECT_LE(wrapped.size.x, narrow.width + 1e-3f);
    for (const PlacedGlyph& g : wrapped.glyphs) EXPECT_LE(g.rect.Right(), narrow.width + 2);
    EXPECT_NEAR(font.Measure(text, 24, narrow.width).y, wrapped.size.y, 1e-3f);

    // Centred in a box: glyphs sit symmetrically about its centre.
    const Rect2D box{100, 100, 400, 200};
    // The box spans 100 to 500 across and 100 to 300 down, so its centre is (300, 200).
    const TextLayout centred = font.Layout("OK", 40, box, TextAlignH::Center, TextAlignV::Middle, false);
    ASSERT_FALSE(centred.glyphs.empty());
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (const PlacedGlyph& g : centred.glyphs) {
        left = std::min(left, g.rect.x);
        right = std::max(right, g.rect.Right());
        top = std::min(top, g.rect.y);
        bottom = std::max(bottom, g.rect.Bottom());
        EXPECT_GT(g.uv.width, 0);
    }
    EXPECT_NEAR((left + right) / 2, 300, 3);
    EXPECT_NEAR((top + bottom) / 2, 200, 8);
    EXPECT_GT(font.Atlas().version, 1u);
}

}  // namespace
}  // namespace tethrix::testing
