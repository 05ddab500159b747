#include "platform/render/Font.h"
#include "platform/render/RenderFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tethrix::testing {
namespace {

using namespace platform;

/// Bounds of the 2-D vertices the items produced.
Rect2D Bounds(const RenderFrame& f) {
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const Vertex2D& v : f.vertices2D) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

struct FillCase {
    FillMethod fill;
    float amount;
    int origin;
    Rect2D expected;  ///< of a 100x100 quad at (0, 0), y down
};

class QuadFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(QuadFill, ShowsThePartOfTheQuadItsFillAmountSays) {
    const FillCase c = GetParam();
    RenderFrame frame;
    FrameBuilder builder(frame);
    DrawList2D list;
    Quad2D q;
    q.rect = {0, 0, 100, 100};
    q.fill = c.fill;
    q.fillAmount = c.amount;
    q.fillOrigin = c.origin;
    list.AddQuad(q);
    builder.Add2D(list);
    const Rect2D b = Bounds(frame);
    EXPECT_NEAR(b.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(b.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(b.width, c.expected.width, 1e-3f);
    EXPECT_NEAR(b.height, c.expected.height, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Fills, QuadFill,
                         ::testing::Values(FillCase{FillMethod::None, 0.3f, 0, {0, 0, 100, 100}},
                                           FillCase{FillMethod::Horizontal, 0.3f, 0, {0, 0, 30, 100}},
                                           FillCase{FillMethod::Horizontal, 0.3f, 1, {70, 0, 30, 100}},
                                           FillCase{FillMethod::Vertical, 0.25f, 0, {0, 75, 100, 25}},  // from the bottom
                                           FillCase{FillMethod::Vertical, 0.25f, 1, {0, 0, 100, 25}},
                                           // A quarter pie from the bottom, clockwise on screen: the bottom-left quarter.
                                           FillCase{FillMethod::Radial360, 0.25f, 0, {0, 50, 50, 50}},
                                           FillCase{FillMethod::Radial360, 0.5f, 2, {50, 0, 50, 100}}));

TEST(DrawList2D, TextAndSolidQuadsShareOneDrawAndClipsSplitIt) {
    RenderFrame frame;
    FrameBuilder builder(frame);
    DrawList2D list;
    for (int i = 0; i < 10; ++i) {
        list.AddRect({0, 20.0f * i, 100, 20}, {0, 0, 0, 0.5f});
        Text2D t;
        t.text = "Score";
        t.rect = {0, 20.0f * i, 100, 20};
        list.AddText(t);
    }
    Quad2D clipped;
    clipped.rect = {0, 0, 10, 10};
    clipped.clipped = true;
    clipped.clip = {0, 0, 5, 5};
    list.AddQuad(clipped);
    builder.Add2D(list);
    ASSERT_EQ(frame.batches2D.size(), 2u);
    EXPECT_EQ(frame.batches2D[0].font, Font::Default());
    EXPECT_TRUE(frame.batches2D[1].clipped);
}

// A large solid quad (a menu's dimming) is drawn without a texture, and so are
// the solid quads right after it; text after them starts the atlas's batch
// again, and a small solid quad after the text joins it.
TEST(DrawList2D, LargeSolidQuadsTakeADrawWithoutATexture) {
    RenderFrame frame;
    FrameBuilder builder(frame);
    DrawList2D list;
    list.AddRect({0, 0, 540, 960}, {0, 0, 0, 0.5f});
    list.AddRect({10, 10, 20, 20}, {1, 1, 1, 1});
    Text2D t;
    t.text = "Paused";
    t.rect = {0, 0, 200, 40};
    list.AddText(t);
    list.AddRect({10, 50, 20, 20}, {1, 1, 1, 1});
    builder.Add2D(list);
    ASSERT_EQ(frame.batches2D.size(), 2u);
    EXPECT_EQ(frame.batches2D[0].font, nullptr);
    EXPECT_EQ(frame.batches2D[0].texture, nullptr);
    EXPECT_EQ(frame.batches2D[0].indexCount, 12u);
    EXPECT_EQ(frame.batches2D[1].font, Font::Default());
}

// A rounded 100x60 quad with radius 20: its opaque outline keeps 20 pixels
// off each corner along the diagonal's arc, a transparent rim one pixel wide
// smooths the edge, and a partial fill rounds the part it shows.
TEST(DrawList2D, RoundedCornersCutTheCornersWithASoftRim) {
    struct Case {
        float fillAmount;
        float radius;
        Rect2D shown;
    };
    for (const Case& c : {Case{1, 20, {0, 0, 100, 60}}, Case{0.3f, 20, {0, 0, 30, 60}}, Case{1, 500, {0, 0, 100, 60}}}) {
        SCOPED_TRACE(c.fillAmount);
        RenderFrame frame;
        FrameBuilder builder(frame);
        DrawList2D list;
        Quad2D q;
        q.rect = {0, 0, 100, 60};
        q.fill = FillMethod::Horizontal;
        q.fillAmount = c.fillAmount;
        q.cornerRadius = c.radius;
        q.color = {1, 0, 0, 1};
        list.AddQuad(q);
        builder.Add2D(list);
        const float radius = std::min({c.radius, c.shown.width / 2, c.shown.height / 2});
        const Rect2D b = Bounds(frame);
        EXPECT_NEAR(b.x, c.shown.x - 0.5f, 0.01f);
        EXPECT_NEAR(b.Right(), c.shown.Right() + 0.5f, 0.01f);
        EXPECT_NEAR(b.height, c.shown.height + 1, 0.01f);
        int transparent = 0;
        // Vertices 0-3 are the corners' centres; the rest lie on the rim.
        for (std::size_t i = 4; i < frame.vertices2D.size(); ++i) {
            const Vertex2D& v = frame.vertices2D[i];
            const bool opaque = (v.color >> 24) == 255;
            transparent += !opaque;
            // Distance beyond the rounded outline (negative inside).
            const Vector2 centre{std::clamp(v.position.x, c.shown.x + radius, c.shown.Right() - radius),
                                 std::clamp(v.position.y, c.shown.y + radius, c.shown.Bottom() - radius)};
            const float beyond = glm::length(v.position - centre) - radius;
            EXPECT_NEAR(beyond, opaque ? -0.5f : 0.5f, 0.01f) << v.position.x << ", " << v.position.y;
        }
        EXPECT_GT(transparent, 8);
        EXPECT_EQ(frame.batches2D.back().indexCount % 3, 0u);
    }
}

// An outlined text run draws one outline quad a glyph in the outline colour,
// larger than the glyph by the outline on every side, before the letters.
TEST(DrawList2D, AnOutlineDrawsOneQuadAGlyphBehindTheLettersInItsColour) {
    auto glyphQuads = [](float outline) {
        RenderFrame frame;
        FrameBuilder builder(frame);
        DrawList2D list;
        Text2D t;
        t.text = "LEVEL 1";
        t.size = 40;
        t.rect = {0, 0, 300, 60};
        t.color = Color::White();
        t.outline = outline;
        t.outlineColor = {0, 0, 1, 1};
        list.AddText(t);
        builder.Add2D(list);
        return frame.vertices2D;
    };
    const std::vector<Vertex2D> plain = glyphQuads(0);
    ASSERT_FALSE(plain.empty());
    for (float outline : {2.5f, 3.0f}) {
        const std::vector<Vertex2D> outlined = glyphQuads(outline);
        ASSERT_EQ(outlined.size(), 2 * plain.size());
        const std::size_t letters = plain.size();
        for (std::size_t i = 0; i < outlined.size(); ++i) {
            EXPECT_EQ(outlined[i].color == plain[0].color, i >= letters) << i;
            if (i >= letters) {
                EXPECT_EQ(outlined[i].position, plain[i - letters].position) << i;
            }
        }
        // Corners 0 and 2 are the top-left and bottom-right ones.
        const float pad = std::ceil(outline);
        EXPECT_EQ(outlined[0].position, (plain[0].position - Vector2{pad, pad}));
        EXPECT_EQ(outlined[2].position, (plain[2].position + Vector2{pad, pad}));
    }
}

}  // namespace
}  // namespace tethrix::testing
